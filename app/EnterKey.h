// The Enter key of a window: moves the focus on (Shift+Enter back), presses a focused button.
#pragma once

#include <QObject>

class QWidget;

namespace app {

class EnterKeyHandler : public QObject {
    Q_OBJECT
public:
    // Previews every key of `window` before its focused control; owned by the window.
    static void install(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EnterKeyHandler(QWidget* window);
    void moveFocus(QWidget* from, bool forward) const;

    QWidget* m_window;
};

} // namespace app

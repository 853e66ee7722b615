// The application object: a failure no window caught is shown in the standard error box and
// the program goes on.
#pragma once

#include <QApplication>

namespace app {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace app

// "Tavrelo   Ver. 2.0  2009. " — the main window: start-up sequence and the main menu.
#pragma once

#include "Handover.h"

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QCloseEvent;
class QDialog;

namespace Ui {
class TForm1;
}

// Creates the window a menu entry opens.
using WindowFactory = std::function<std::unique_ptr<QDialog>(QWidget* parent)>;
// Menu entry object name (e.g. "mnuHelyrajziszam") -> the window it opens.
using MenuWindows = std::map<QString, WindowFactory>;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Runs the start-up sequence: loading box, data module, connection, tables, conventions.
    explicit TForm1(MenuWindows windows = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // True when the operator answered "Yes" to the start-up failure message: the program ends.
    bool exitRequested() const { return m_exitRequested; }
    QAction* menuEntry(const QString& objectName) const;

    // Creates the data module, connects and opens the eight tables; false on failure (shown).
    bool startDatabase();

    static const QString startupFailureText;

protected:
    // Closing the main window ends the program: first the automatic backup when one is due.
    void closeEvent(QCloseEvent* event) override;

private:
    void openWindow(const QString& entry);
    void AdatmentesClick();
    void AdatvisszatoltesClick();
    void NevjegyClick();
    void KilepesClick();

    std::unique_ptr<Ui::TForm1> ui;
    MenuWindows m_windows;
    bool m_exitRequested = false;
    bool m_ending = false;
};

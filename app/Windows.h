// Window life: fixed-size dialogs centred on the desktop, created by their opener and shown
// modally.
#pragma once

#include "ui/Dialogs.h"

#include <QDialog>
#include <utility>

class QLineEdit;
class QWidget;

namespace app {

// A fixed-size dialog with that client area, centred on the desktop.
void fixDialog(QWidget* window, int clientWidth, int clientHeight);
// Centres a window on the screen it is on.
void centreOnDesktop(QWidget* window);

// A figure the window computes: read-only, grey like the window, never a tab stop.
void setComputedEdit(QLineEdit* edit);

// Creates a window, shows it modally and frees it when it closes.
template <class Window, class... Args> int openModal(Args&&... args) {
    Window window(std::forward<Args>(args)...);
    return ui::showModal(window);
}

} // namespace app

/*
 * Helpers that fix a dialog's size, centre windows on their screen and make line edits look like
 * computed, read-only figures.
 */
#include "Windows.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace app {

void fixDialog(QWidget* window, int clientWidth, int clientHeight) {
    window->setFixedSize(clientWidth, clientHeight);
    window->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    centreOnDesktop(window);
}

void centreOnDesktop(QWidget* window) {
    // Before the window is placed on a screen the primary one is used; with no screen at all the
    // position is left unchanged.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(),
                                            screen->availableGeometry()));
}

void setComputedEdit(QLineEdit* edit) {
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    QPalette palette = edit->palette();
    // Base takes the Window colour, so the field blends into the window background.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    edit->setPalette(palette);
}

} // namespace app

/*
 * Turns Enter and keypad Enter in one window into focus movement. One filter, parented to the
 * window so it goes away with it, sees each key press before the control does. A focused button is
 * clicked at once. Any other focused control keeps the key and the focus moves on, or back with
 * Shift alone.
 */
#include "EnterKey.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace app {

void EnterKeyHandler::install(QWidget* window) {
    new EnterKeyHandler(window);
}

EnterKeyHandler::EnterKeyHandler(QWidget* window) : QObject(window), m_window(window) {
    // Enter must not fall through to a dialog's default button.
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // The filter sits on the whole application, not the window, so it sees presses sent to any
    // child; the window and focus check in eventFilter narrows it down.
    qApp->installEventFilter(this);
}

bool EnterKeyHandler::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    auto* target = static_cast<QWidget*>(watched);
    // Only the focused control: a key passed on to its parent is not previewed twice.
    if (target->window() != m_window || target != m_window->focusWidget())
        return false;
    if (auto* button = qobject_cast<QAbstractButton*>(target)) {
        button->click();
        return true;
    }
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    // The keypad flag is masked out, so Shift plus keypad Enter counts as Shift alone; any other
    // mix, e.g. Ctrl+Shift, moves forward.
    moveFocus(target, mods != Qt::ShiftModifier);
    return false; // the key still reaches the control
}

void EnterKeyHandler::moveFocus(QWidget* from, bool forward) const {
    QWidget* w = from;
    // When no other widget qualifies, the walk comes back to `from` and stops, and the focus stays
    // where it was.
    do {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w->window() == m_window && w->isVisibleTo(m_window) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    } while (w != from);
}

} // namespace app

/*
 * Supplies the program's message boxes and modal dialogs through replaceable hooks. messages()
 * returns one process-wide MessageService, by default one that shows QMessageBox boxes. showModal
 * hands a dialog to the ModalRunner when one is set, or else to QDialog::exec. setMessageService
 * and setModalRunner replace these hooks, and guarded() runs an action, showing any exception it
 * throws as an error box.
 */
#include "Dialogs.h"

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <exception>

namespace ui {
namespace {

// A box whose only button is "Yes". Qt takes a single button for the escape button, so Esc and
// the window's close box would answer "Yes"; here they close the box with no answer instead.
class ConfirmBox final : public QMessageBox {
public:
    ConfirmBox(const QString& text, QWidget* parent)
        : QMessageBox(QMessageBox::Question, QString(), text, QMessageBox::NoButton, parent) {
        m_yes = addButton(QStringLiteral("Yes"), QMessageBox::YesRole);
        setEscapeButton(m_yes); // the close box is honoured only with an escape button
    }
    Confirm answer() const {
        // The answer is Yes only when the button was clicked and the box was not closed first; Esc
        // or the close box give Closed.
        return clickedButton() == m_yes && !m_closed ? Confirm::Yes : Confirm::Closed;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Esc closes the box instead of pressing the escape button, which would answer Yes.
        if (event->matches(QKeySequence::Cancel)) {
            close();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        // A close with no button clicked is marked, so answer() can tell it from a Yes.
        if (!clickedButton())
            m_closed = true;
        QMessageBox::closeEvent(event);
    }

private:
    QPushButton* m_yes = nullptr;
    bool m_closed = false;
};

class BoxService final : public MessageService {
public:
    void information(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::Information, QString(), text, QMessageBox::NoButton, parent);
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
    }
    Confirm confirm(QWidget* parent, const QString& text) override {
        ConfirmBox box(text, parent);
        box.exec();
        return box.answer();
    }
    bool question(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::NoButton, parent);
        QPushButton* yes = box.addButton(QStringLiteral("Yes"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
        box.exec();
        // Closing the box any other way counts as No.
        return box.clickedButton() == yes;
    }
    void error(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Hiba"), text, QMessageBox::NoButton,
                        parent);
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
    }
};

std::unique_ptr<MessageService>& current() {
    // Created on first use and kept for the rest of the process.
    static std::unique_ptr<MessageService> service = std::make_unique<BoxService>();
    return service;
}

ModalRunner& runner() {
    static ModalRunner r;
    return r;
}

} // namespace

MessageService& messages() {
    return *current();
}

std::unique_ptr<MessageService> standardMessages() {
    return std::make_unique<BoxService>();
}

void setMessageService(std::unique_ptr<MessageService> service) {
    // A null service brings back the standard boxes, so messages() always has one to return.
    current() = service ? std::move(service) : std::make_unique<BoxService>();
}

int showModal(QDialog& dialog) {
    // When a runner is set, it gives the dialog's result in place of exec.
    if (runner())
        return runner()(dialog);
    return dialog.exec();
}

void setModalRunner(ModalRunner r) {
    runner() = std::move(r);
}

void guarded(QWidget* parent, const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        // what() is read as UTF-8.
        messages().error(parent, QString::fromUtf8(e.what()));
    } catch (...) {
        // Exceptions not derived from std::exception get a fixed message.
        messages().error(parent, QStringLiteral("Ismeretlen hiba."));
    }
}

} // namespace ui

#include "Dialogs.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <exception>

namespace ui {
namespace {

class BoxService final : public MessageService {
public:
    void information(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::Information, QString(), text, QMessageBox::NoButton, parent);
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
    }
    Confirm confirm(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::NoButton, parent);
        QPushButton* yes = box.addButton(QStringLiteral("Yes"), QMessageBox::YesRole);
        box.setEscapeButton(static_cast<QAbstractButton*>(nullptr));
        box.exec();
        return box.clickedButton() == yes ? Confirm::Yes : Confirm::Closed;
    }
    bool question(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::NoButton, parent);
        QPushButton* yes = box.addButton(QStringLiteral("Yes"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
        box.exec();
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
    current() = service ? std::move(service) : std::make_unique<BoxService>();
}

int showModal(QDialog& dialog) {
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
        messages().error(parent, QString::fromUtf8(e.what()));
    } catch (...) {
        messages().error(parent, QStringLiteral("Ismeretlen hiba."));
    }
}

} // namespace ui

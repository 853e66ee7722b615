// Test seams: a message service that records every box, the modal runner that plays the operator,
// and small file helpers.
#pragma once

#include "ui/Dialogs.h"

#include <QDialog>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace testing {

struct MessageLog {
    QStringList errors;
    QStringList informations;
};

class RecordingMessages : public ui::MessageService {
public:
    explicit RecordingMessages(std::shared_ptr<MessageLog> log) : log_(std::move(log)) {}
    void information(QWidget*, const QString& text) override { log_->informations << text; }
    ui::Confirm confirm(QWidget*, const QString&) override { return ui::Confirm::Yes; }
    bool question(QWidget*, const QString&) override { return true; }
    void error(QWidget*, const QString& text) override { log_->errors << text; }

private:
    std::shared_ptr<MessageLog> log_;
};

// Installs the recording service and a modal runner for as long as it lives; the runner hands
// each dialog to the callback and counts the dialogs shown.
class Seams {
public:
    explicit Seams(std::function<void(QDialog&)> operatorPart = {})
        : log(std::make_shared<MessageLog>()) {
        ui::setMessageService(std::make_unique<RecordingMessages>(log));
        ui::setModalRunner([this, operatorPart](QDialog& dialog) {
            ++shown;
            if (operatorPart)
                operatorPart(dialog);
            return int(QDialog::Accepted);
        });
    }
    ~Seams() {
        ui::setModalRunner({});
        ui::setMessageService(nullptr);
    }
    Seams(const Seams&) = delete;
    Seams& operator=(const Seams&) = delete;

    std::shared_ptr<MessageLog> log;
    int shown = 0;
};

inline void writeText(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(text.toUtf8());
}

} // namespace testing

// The one message service and the one modal-show seam every window uses; tests replace both.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QWidget;
class QDialog;

namespace ui {

// How the operator left a confirmation box with a single "Yes" button.
enum class Confirm { Yes, Closed };

class MessageService {
public:
    virtual ~MessageService() = default;
    // Information box with one "OK" button.
    virtual void information(QWidget* parent, const QString& text) = 0;
    // Confirmation box: question icon, a single "Yes" button.
    virtual Confirm confirm(QWidget* parent, const QString& text) = 0;
    // Yes/No question; true for "Yes".
    virtual bool question(QWidget* parent, const QString& text) = 0;
    // The standard error box for a failure no window caught.
    virtual void error(QWidget* parent, const QString& text) = 0;
};

// The service in force; the real message boxes unless a test installed its own.
MessageService& messages();
// A service of the real message boxes (a test may pass boxes on to them).
std::unique_ptr<MessageService> standardMessages();
// Installs a replacement (tests); nullptr restores the real boxes.
void setMessageService(std::unique_ptr<MessageService> service);

// Shows a dialog modally and returns its result code. Tests replace the way it is shown.
using ModalRunner = std::function<int(QDialog&)>;
int showModal(QDialog& dialog);
void setModalRunner(ModalRunner runner);

// Runs an action; an exception that escapes it is shown in the standard error box.
void guarded(QWidget* parent, const std::function<void()>& action);

} // namespace ui

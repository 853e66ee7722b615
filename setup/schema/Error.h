// The set-up layer's failure: a Hungarian message for the operator and the server's error code.
#pragma once

#include <QString>
#include <stdexcept>

namespace setup {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, unsigned serverCode = 0)
        : std::runtime_error(message.toStdString()), message_(message), serverCode_(serverCode) {}

    const QString& message() const { return message_; }
    unsigned serverCode() const { return serverCode_; } // 0 when the failure is not the server's

private:
    QString message_;
    unsigned serverCode_;
};

} // namespace setup

// A backup or restore that cannot go on: a Hungarian message for the operator.
#pragma once

#include <QString>
#include <stdexcept>

namespace backup {

class BackupError : public std::runtime_error {
public:
    explicit BackupError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace backup

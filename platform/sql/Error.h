// A failed connection or statement: the server's (or client library's) code and message.
#pragma once

#include <QString>
#include <stdexcept>

namespace sql {

class Error : public std::runtime_error {
public:
    Error(unsigned code, const QString& message)
        : std::runtime_error(message.toUtf8().toStdString()), m_code(code) {}
    unsigned code() const { return m_code; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    unsigned m_code;
};

} // namespace sql

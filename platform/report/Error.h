// The one error type of the report engine: a template that cannot be loaded or a report that
// cannot be prepared or written. The message is meant for the operator.
#pragma once

#include <QString>
#include <stdexcept>

namespace report {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message);
    QString text() const { return QString::fromUtf8(what()); }
};

} // namespace report

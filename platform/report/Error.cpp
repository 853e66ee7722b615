/*
 * Stores the message as UTF-8, which text() decodes back.
 */
#include "report/Error.h"

namespace report {

Error::Error(const QString& message) : std::runtime_error(message.toUtf8().toStdString()) {}

} // namespace report

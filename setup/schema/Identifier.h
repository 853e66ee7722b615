// Database and user names taken from options: checked before they reach any DDL text.
#pragma once

#include <QString>

namespace setup {

// True for 1..64 ASCII letters, digits and underscores, not all digits.
bool isValidIdentifier(const QString& name);

// The name in backticks; throws setup::Error for a name isValidIdentifier() refuses.
QString quotedIdentifier(const QString& name);

// A database name for GRANT, where '_' is a wildcard and must be escaped to mean itself.
QString grantDatabasePattern(const QString& name);

} // namespace setup

/*
 * Checks database and user names against a fixed ASCII alphabet before they are spliced into SQL
 * text, then wraps them in backticks, which needs no escaping because no accepted name can contain
 * one; the GRANT form also escapes each underscore.
 */
#include "Identifier.h"

#include "Error.h"

namespace setup {

namespace {
constexpr int maxIdentifierLength = 64;

bool isIdentifierChar(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
}
} // namespace

bool isValidIdentifier(const QString& name) {
    if (name.isEmpty() || name.size() > maxIdentifierLength)
        return false;
    bool onlyDigits = true;
    for (const QChar c : name) {
        if (!isIdentifierChar(c))
            return false;
        // For "123" onlyDigits stays true and the name is refused; "db2" passes because 'd' clears
        // it for good.
        onlyDigits = onlyDigits && c.isDigit();
    }
    return !onlyDigits;
}

QString quotedIdentifier(const QString& name) {
    if (!isValidIdentifier(name))
        throw Error(QStringLiteral("Érvénytelen név: „%1” (csak angol betű, számjegy és aláhúzás "
                                   "lehet, legfeljebb 64 karakter).")
                        .arg(name));
    return QLatin1Char('`') + name + QLatin1Char('`');
}

QString grantDatabasePattern(const QString& name) {
    QString quoted = quotedIdentifier(name);
    return quoted.replace(QLatin1Char('_'), QStringLiteral("\\_"));
}

} // namespace setup

/*
 * Builds connection settings from the defaults in Settings.h, replacing each one whose environment
 * variable is set.
 */
#include "Settings.h"

#include <QtGlobal>

namespace sql {

Settings Settings::fromEnvironment() {
    Settings s;
    const auto take = [](const char* name, QString& into) {
        if (qEnvironmentVariableIsSet(name))
            into = qEnvironmentVariable(name);
    };
    take("TAVRELO_DB_HOST", s.host);
    take("TAVRELO_DB_SOCKET", s.socket);
    take("TAVRELO_DB_NAME", s.database);
    take("TAVRELO_DB_USER", s.user);
    take("TAVRELO_DB_PASSWORD", s.password);
    bool ok = false;
    // Port and timeout count only when they parse as unsigned and fall in range (port 1-65535,
    // timeout 1-30 seconds). Otherwise, for example unset, 0, 70000 or text, the default stays.
    const unsigned port = qEnvironmentVariable("TAVRELO_DB_PORT").toUInt(&ok);
    if (ok && port > 0 && port < 65536)
        s.port = port;
    const unsigned timeout = qEnvironmentVariable("TAVRELO_DB_TIMEOUT").toUInt(&ok);
    if (ok && timeout > 0 && timeout <= 30)
        s.timeout = timeout;
    return s;
}

} // namespace sql

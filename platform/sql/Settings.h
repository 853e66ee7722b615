// Connection settings: the register's fixed values, each overridable from the environment.
#pragma once

#include <QString>

namespace sql {

struct Settings {
    QString host = QStringLiteral("127.0.0.1");
    unsigned port = 3306;
    QString socket; // empty: connect by TCP to host:port
    QString database = QStringLiteral("merovan");
    QString user = QStringLiteral("merovan");
    QString password; // never printed or logged
    QString charset = QStringLiteral("cp1250");
    // Seconds a statement may wait for a hung server before it fails (read and write timeout);
    // connecting waits at most 10 s.
    unsigned timeout = 25;

    // Defaults overridden by TAVRELO_DB_HOST, _PORT, _SOCKET, _NAME, _USER, _PASSWORD, _TIMEOUT.
    static Settings fromEnvironment();
};

} // namespace sql

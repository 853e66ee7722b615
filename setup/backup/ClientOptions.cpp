/*
 * Writes the connection settings as a [client] option file in a QTemporaryFile and hands out the
 * --defaults-file argument that points to it. The constructor checks the database name, creates
 * the file, narrows its permissions and writes text() into it. The file exists only as long as the
 * object, so the object must outlive every tool run that uses arguments().
 */
#include "ClientOptions.h"

#include "BackupError.h"
#include "schema/Identifier.h"

#include <QDir>

namespace backup {

namespace {

// A value in double quotes; the option-file reader turns these escapes back.
QByteArray quoted(const QString& value) {
    QByteArray out = "\"";
    // Escapes byte by byte on the UTF-8 form; bytes of multi-byte characters are never one of
    // these five, so they pass unchanged. A password ab"c is written as "ab\"c".
    for (const char c : value.toUtf8()) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    return out + '"';
}

} // namespace

QByteArray ClientOptions::text(const sql::Settings& settings) {
    QByteArray text = "[client]\n";
    text += "user=" + quoted(settings.user) + '\n';
    // With an empty password the line is left out.
    if (!settings.password.isEmpty())
        text += "password=" + quoted(settings.password) + '\n';
    // A socket setting takes precedence over host and port, and the protocol line names which of
    // the two is used.
    if (settings.socket.isEmpty()) {
        text += "protocol=TCP\n";
        text += "host=" + quoted(settings.host) + '\n';
        // The port is written as a bare number, without quotes.
        text += "port=" + QByteArray::number(settings.port) + '\n';
    } else {
        text += "protocol=SOCKET\n";
        text += "socket=" + quoted(settings.socket) + '\n';
    }
    // The same character set the dump arguments ask for.
    text += "default-character-set=utf8mb4\n";
    return text;
}

ClientOptions::ClientOptions(const sql::Settings& settings)
    : m_file(QDir::tempPath() + QStringLiteral("/tavrelo-client-XXXXXX.cnf")),
      m_database(settings.database) {
    // The name becomes an argument of mariadb-dump, so it is checked before any file is made.
    if (!setup::isValidIdentifier(m_database))
        throw BackupError(
            QStringLiteral("Érvénytelen adatbázisnév a beállításokban: „%1”.").arg(m_database));
    // Owner-only from its creation, before the password is written into it.
    if (!m_file.open())
        throw BackupError(
            QStringLiteral("Nem hozható létre ideiglenes fájl: %1").arg(m_file.errorString()));
    m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray content = text(settings);
    // Flushed so the tool, opening the file by its name, reads the whole text.
    if (m_file.write(content) != content.size() || !m_file.flush())
        throw BackupError(
            QStringLiteral("Nem írható ideiglenes fájl: %1").arg(m_file.errorString()));
}

QStringList ClientOptions::arguments() const {
    // Only the option file; the caller appends each tool's own arguments.
    return {QStringLiteral("--defaults-file=") + m_file.fileName()};
}

} // namespace backup

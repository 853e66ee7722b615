// How mariadb-dump and the mariadb client reach the database: the program's connection settings
// in a temporary option file only its owner can read, so that the password never appears on a
// command line, in the environment or in a log.
#pragma once

#include "sql/Settings.h"

#include <QStringList>
#include <QTemporaryFile>

namespace backup {

class ClientOptions {
public:
    // Throws BackupError when the file cannot be written or the database name is not a plain
    // name (it is handed to the tools as an argument).
    explicit ClientOptions(const sql::Settings& settings);

    // The arguments every client run starts with: the option file, then nothing else is read.
    QStringList arguments() const;
    const QString& database() const { return m_database; }

    // The option file's text for these settings (a value quoted as the tools' reader expects).
    static QByteArray text(const sql::Settings& settings);

private:
    QTemporaryFile m_file;
    QString m_database;
};

} // namespace backup

// The automatic backups: <data folder>/tavrelo/backups (~/.local/share/tavrelo/backups, or under
// XDG_DATA_HOME), one file per backup named after the database and the time it was made; the
// newest 30 of a database are kept.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace backup {

class BackupFolder {
public:
    static constexpr int kKept = 30;
    static constexpr qint64 kInterval = 24 * 60 * 60; // seconds between automatic backups

    explicit BackupFolder(const QString& path = defaultPath());
    static QString defaultPath();
    const QString& path() const { return m_path; }

    // A new file's path ("merovan-2024-05-03_171500.sql.gz", with "-<tag>" before the suffix
    // when given); creates the folder. Throws BackupError when it cannot be created.
    QString newFile(const QString& database, const QDateTime& now, const QString& tag = {}) const;
    // When the newest automatic backup of the database was made; invalid when there is none.
    QDateTime newest(const QString& database) const;
    // True when there is none, or the newest is a day old or older.
    bool due(const QString& database, const QDateTime& now) const;
    // Deletes the oldest backups of the database beyond the newest kKept; returns what it deleted.
    QStringList prune(const QString& database, int keep = kKept) const;

private:
    struct Entry {
        QDateTime made;
        QString fileName;
    };
    QList<Entry> entries(const QString& database) const; // newest first

    QString m_path;
};

} // namespace backup

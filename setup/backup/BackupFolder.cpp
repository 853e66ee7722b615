/*
 * Names, lists, dates and deletes the backup files of one folder, one database at a time. newFile
 * builds each name from the database, a time in kTimeFormat and an optional tag, and entries
 * parses those same names back, so the two must stay in step. newest, due and prune all go through
 * entries and rely on its newest-first order.
 */
#include "BackupFolder.h"

#include "BackupError.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

namespace backup {

namespace {
// Fixed-width fields with no characters a file name cannot hold; entries parses the time back with
// this same format, so a change here hides existing backups from the listing.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd_HHmmss");
}

BackupFolder::BackupFolder(const QString& path) : m_path(path) {}

QString BackupFolder::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/tavrelo/backups");
}

QString BackupFolder::newFile(const QString& database, const QDateTime& now,
                              const QString& tag) const {
    // mkpath also succeeds when the folder already exists, so only a real failure throws.
    if (!QDir().mkpath(m_path))
        throw BackupError(QStringLiteral("A mentések mappája nem hozható létre: %1").arg(m_path));
    QString name = database + QLatin1Char('-') + now.toString(kTimeFormat);
    // A tag must be lowercase letters and hyphens only, or entries' pattern will not list the
    // file.
    if (!tag.isEmpty())
        name += QLatin1Char('-') + tag;
    return QDir(m_path).filePath(name + QStringLiteral(".sql.gz"));
}

QList<BackupFolder::Entry> BackupFolder::entries(const QString& database) const {
    // The database name is escaped so that a character such as '.' matches only itself; group 1 is
    // the time and the optional group 2 the tag.
    const QRegularExpression pattern(
        QStringLiteral("^%1-(\\d{4}-\\d{2}-\\d{2}_\\d{6})(-[a-z-]+)?\\.sql\\.gz$")
            .arg(QRegularExpression::escape(database)));
    QList<Entry> out;
    const QStringList names = QDir(m_path).entryList(QDir::Files);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch())
            continue;
        // A name of the right shape but with an impossible time, such as month 13, is skipped.
        const QDateTime made = QDateTime::fromString(m.captured(1), kTimeFormat);
        if (made.isValid())
            out.push_back({made, name});
    }
    // Newest first; backups made in the same second are ordered by file name, so the order does
    // not depend on the directory listing.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        return a.made != b.made ? a.made > b.made : a.fileName > b.fileName;
    });
    return out;
}

QDateTime BackupFolder::newest(const QString& database) const {
    const QList<Entry> all = entries(database);
    return all.isEmpty() ? QDateTime() : all.first().made;
}

bool BackupFolder::due(const QString& database, const QDateTime& now) const {
    const QDateTime last = newest(database);
    // With the last backup exactly 86400 seconds before now, secsTo equals kInterval and a backup
    // is due; when there is no backup, last is invalid and one is due at once.
    return !last.isValid() || last.secsTo(now) >= kInterval;
}

QStringList BackupFolder::prune(const QString& database, int keep) const {
    QStringList removed;
    const QList<Entry> all = entries(database);
    // entries is newest first, so indexes from keep on are the oldest: with 32 files and keep 30,
    // indexes 30 and 31 go; keep at or above the count removes nothing.
    for (qsizetype i = keep; i < all.size(); ++i) {
        // A file that cannot be removed is left out of the result and is tried again on the next
        // prune.
        if (QFile::remove(QDir(m_path).filePath(all.at(i).fileName)))
            removed << all.at(i).fileName;
    }
    return removed;
}

} // namespace backup

// Writes a backup: mariadb-dump --single-transaction of the register's eight tables piped into
// gzip; what gzip writes goes into the target file and is read back as it comes (decompressed,
// its lines counted, its first and last lines kept to check that the dump is whole). The file
// appears only when the dump is complete (its closing line is there); until then the work goes to a
// temporary file beside it, so a failed or cancelled backup leaves nothing behind and never a
// partial file.
#pragma once

#include "Job.h"
#include "sql/Settings.h"

#include <QProcess>
#include <memory>

class QSaveFile;

namespace backup {

class ClientOptions;
class GzipInflater;

class BackupJob : public Job {
    Q_OBJECT
public:
    // fast: gzip's quickest compression (a larger file), for a backup something else waits for.
    BackupJob(const sql::Settings& settings, const QString& target, bool fast = false,
              QObject* parent = nullptr);
    ~BackupJob() override;

    void cancel() override;
    const QString& target() const { return m_target; }
    // The written backup's size in bytes (once done).
    qint64 fileSize() const { return m_fileSize; }

    // The arguments of mariadb-dump after the option file's, and of gzip.
    static QStringList dumpArguments(const QString& database);
    static QStringList gzipArguments(bool fast);

protected:
    void begin() override;

private:
    void readOutput();
    void processEnded();
    void stop(Outcome outcome, const QString& message);
    qint64 expectedRows() const;

    sql::Settings m_settings;
    QString m_target;
    std::unique_ptr<ClientOptions> m_options;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<GzipInflater> m_inflater;
    std::unique_ptr<QProcess> m_dump;
    std::unique_ptr<QProcess> m_gzip;
    QByteArray m_head; // the dump's first and last few kilobytes
    QByteArray m_tail;
    qint64 m_lines = 0; // one row per line, as mariadb-dump writes them
    QByteArray m_errors;
    qint64 m_expectedRows = 0;
    qint64 m_fileSize = 0;
    bool m_fast = false;
};

// The first lines a tool wrote to its error output, for a message.
QString errorLines(const QByteArray& stderrText);

} // namespace backup

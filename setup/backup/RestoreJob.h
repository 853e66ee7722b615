// Restores a checked backup without ever leaving the register half restored: a backup of the
// current data is taken while the file is loaded by the mariadb client into scratch tables of
// the same database (restore_new_*); once both are done the loaded rows are counted against the
// file, and only then one RENAME TABLE swaps all eight in at once. Until that statement nothing the
// program reads has changed; a failure, a cancel or a killed client before it leaves the data as it
// was.
//
// The scratch tables live in the register's own database because the program's user has every
// right there and no right to create another database; the set-up tool and the program thus
// restore the same way, as the program's user.
#pragma once

#include "DumpScanner.h"
#include "Job.h"

#include <QProcess>
#include <memory>

namespace sql {
class Connection;
}

namespace backup {

class BackupJob;
class ClientOptions;
class GzipReader;

class RestoreJob : public Job {
    Q_OBJECT
public:
    // connection: the session that holds the database's instance lock (the program's own, or
    // the set-up tool's); the swap runs on it. expected: what the check of the file found;
    // safetyBackup: where the backup of the current data goes.
    RestoreJob(sql::Connection& connection, const QString& file, const DumpSummary& expected,
               const QString& safetyBackup, QObject* parent = nullptr);
    ~RestoreJob() override;

    void cancel() override;
    bool cancellable() const override;
    const QString& safetyBackup() const { return m_safetyBackupPath; }
    // The loading client while it runs (0 otherwise).
    qint64 loaderProcessId() const;

protected:
    void begin() override;

private:
    enum class Step { Prepare, Load, Swap };
    void safetyBackupEnded();
    void showProgress();
    void startLoad();
    void pump();
    void loaderEnded(int exitCode, QProcess::ExitStatus status);
    void verifyAndSwap();
    void stop(Outcome outcome, const QString& message);
    void dropScratchTables(bool loaded, bool swapped);
    void exec(const QString& sql);
    qint64 count(const QString& table);

    sql::Connection& m_connection;
    QString m_file;
    DumpSummary m_expected;
    QString m_safetyBackupPath;
    Step m_step = Step::Prepare;
    std::unique_ptr<BackupJob> m_safetyBackup;
    std::unique_ptr<ClientOptions> m_options;
    std::unique_ptr<GzipReader> m_reader;
    std::unique_ptr<QProcess> m_loader;
    DumpScanner m_scanner;
    QByteArray m_errors;
    bool m_inputDone = false;
    bool m_loaded = false;
    double m_loadFraction = 0; // of the file handed to the client
};

} // namespace backup

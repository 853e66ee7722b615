// Times a backup and a restore of the large register beside the bare tools on the same database
// in the same run: "mariadb-dump | gzip" for the backup, and the mariadb client loading the same
// file for the restore. Prints every run, the medians, their ratios and the file size.
// The database is the one TAVRELO_DB_* names (bench/run fills it with the large register).
#include "backup/BackupFolder.h"
#include "backup/BackupJob.h"
#include "backup/CheckJob.h"
#include "backup/ClientOptions.h"
#include "backup/RestoreJob.h"
#include "sql/Connection.h"
#include "sql/Error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Three samples per method; median then takes the middle one, so one slow outlier cannot move the
// result, e.g. 4.1, 2.0, 2.2 s sort to 2.0, 2.2, 4.1 and give 2.2 s.
constexpr int kRuns = 3;
// The backup passes when the median of BackupJob divided by the median of the bare pipeline is
// strictly below this, e.g. 13.0 s against 10.0 s gives 1.30 and misses.
constexpr double kBackupTarget = 1.3;
constexpr double kRestoreTarget = 1.5;

double seconds(const std::function<void()>& action) {
    QElapsedTimer timer;
    timer.start();
    action();
    return double(timer.nsecsElapsed()) / 1e9;
}

// Takes its own copy, so sorting leaves the caller's vector in run order; size / 2 is the middle
// for odd counts and the upper of the two middle values for even ones.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Exits with status 1 at the first failed step, so no ratio is ever printed from a partial set of
// runs.
[[noreturn]] void fail(const QString& what) {
    std::fprintf(stderr, "bench_backup: %s\n", qPrintable(what));
    std::exit(1);
}

// Waits with no time limit (-1); a crash or any nonzero exit code counts as failure and ends the
// bench with the process's standard error.
void waitFor(QProcess& p, const char* what) {
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        fail(QStringLiteral("%1: %2").arg(QLatin1String(what),
                                          QString::fromUtf8(p.readAllStandardError())));
}

// mariadb-dump piped into gzip, with the same dump options as the program's backup.
void bareDump(const sql::Settings& settings, const QString& file) {
    const backup::ClientOptions options(settings);
    // The pipe is wired before either process starts, and gzip starts first so its input end is
    // ready; dump is awaited before gzip, since gzip ends only after dump closes the pipe.
    QProcess dump, gzip;
    dump.setStandardOutputProcess(&gzip);
    gzip.setStandardOutputFile(file);
    gzip.start(QStringLiteral("gzip"), QStringList{});
    dump.start(QStringLiteral("mariadb-dump"),
               options.arguments() + backup::BackupJob::dumpArguments(settings.database));
    waitFor(dump, "mariadb-dump");
    waitFor(gzip, "gzip");
}

// gzip -dc FILE | mariadb DATABASE
void bareLoad(const sql::Settings& settings, const QString& file) {
    const backup::ClientOptions options(settings);
    // The client's output goes to the null device, so only the load counts, not any printing of
    // results.
    QProcess gunzip, client;
    gunzip.setStandardOutputProcess(&client);
    client.setStandardOutputFile(QProcess::nullDevice());
    client.start(QStringLiteral("mariadb"), options.arguments() + QStringList{settings.database});
    gunzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), file});
    waitFor(gunzip, "gzip -dc");
    waitFor(client, "mariadb");
}

void ourBackup(const sql::Settings& settings, const QString& file) {
    // Anything but Done from runToEnd stops the bench with the job's own message.
    backup::BackupJob job(settings, file);
    if (backup::runToEnd(job) != backup::Job::Outcome::Done)
        fail(job.message());
}

// What the operator waits for: the check, the backup of the current data, load and swap.
void ourRestore(sql::Connection& connection, const QString& file, const QString& safety,
                double* checkSeconds) {
    // The check is timed on its own into *checkSeconds, so the restore total can be split into the
    // check and the rest.
    backup::CheckJob check(file);
    *checkSeconds = seconds([&] {
        if (backup::runToEnd(check) != backup::Job::Outcome::Done)
            fail(check.message());
    });
    backup::RestoreJob restore(connection, file, check.summary(), safety);
    if (backup::runToEnd(restore) != backup::Job::Outcome::Done)
        fail(restore.message());
    // The safety backup made during the restore is removed after each run, so every run writes a
    // fresh one.
    QFile::remove(safety);
}

void printRuns(const char* what, const std::vector<double>& runs) {
    std::printf("  %-46s", what);
    for (double s : runs)
        std::printf(" %6.2f s", s);
    std::printf("   median %6.2f s\n", median(runs));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // figures show as they come, also through a pipe
    QTemporaryDir dir;
    // Points the per-user data location at the temporary directory for this run.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    const sql::Settings settings = sql::Settings::fromEnvironment();
    const QString bareFile = dir.filePath(QStringLiteral("bare.sql.gz"));
    const QString ourFile = dir.filePath(QStringLiteral("ours.sql.gz"));

    std::printf("Backup of %s (%d runs each, alternating)\n", qPrintable(settings.database), kRuns);
    std::vector<double> bare, ours;
    // Bare and program runs alternate within each round, so a change in machine load or caches
    // during the run falls on both sides alike.
    for (int i = 0; i < kRuns; ++i) {
        bare.push_back(seconds([&] { bareDump(settings, bareFile); }));
        ours.push_back(seconds([&] { ourBackup(settings, ourFile); }));
    }
    printRuns("mariadb-dump | gzip", bare);
    printRuns("backup (BackupJob)", ours);
    std::printf("  file size: backup %.1f MB, bare %.1f MB\n",
                double(QFileInfo(ourFile).size()) / 1e6, double(QFileInfo(bareFile).size()) / 1e6);
    const double backupRatio = median(ours) / median(bare);
    std::printf("  ratio %.2f (target under %.1f): %s\n\n", backupRatio, kBackupTarget,
                backupRatio < kBackupTarget ? "met" : "MISSED");

    std::printf("Restore of that backup file (%d runs each, alternating)\n", kRuns);
    sql::Connection connection(settings);
    connection.setInstanceLock(true);
    try {
        connection.connect();
    } catch (const sql::Error& e) {
        fail(e.message());
    }
    std::vector<double> load, restore, check;
    for (int i = 0; i < kRuns; ++i) {
        // Both sides load the program's own backup file, so the two restores read the same data.
        load.push_back(seconds([&] { bareLoad(settings, ourFile); }));
        // Reset each run; ourRestore fills it with that run's check time.
        double checkSeconds = 0;
        restore.push_back(seconds([&] {
            ourRestore(connection, ourFile, dir.filePath(QStringLiteral("safety.sql.gz")),
                       &checkSeconds);
        }));
        check.push_back(checkSeconds);
    }
    printRuns("gzip -dc | mariadb", load);
    printRuns("restore (check, safety backup, load, swap)", restore);
    printRuns("  of which the check of the file", check);
    const double restoreRatio = median(restore) / median(load);
    std::printf("  ratio %.2f (target under %.1f): %s\n", restoreRatio, kRestoreTarget,
                restoreRatio < kRestoreTarget ? "met" : "MISSED");
    return 0;
}

/*
 * Drives a restore as an event-driven sequence on the Qt loop. begin drops leftover scratch
 * tables, starts the safety BackupJob and launches the mariadb client. pump streams the file
 * through the DumpScanner, which renames every table to its restore_new_ name, into the client's
 * input while keeping the queued amount bounded. Whichever of the safety backup and the loader
 * ends second calls verifyAndSwap, which counts the rows and renames all tables in one statement.
 * Every failure goes through stop, which ends both helpers and drops the loaded tables while
 * m_step is Load; Swap marks the point after which cancel is refused.
 */
#include "RestoreJob.h"

#include "BackupError.h"
#include "BackupJob.h"
#include "ClientOptions.h"
#include "Gzip.h"
#include "RegisterTables.h"
#include "sql/Connection.h"
#include "sql/Error.h"

#include <QFileInfo>
#include <QTimer>

namespace backup {

namespace {
constexpr qsizetype kSlice = 1024 * 1024;
// Text handed to the client ahead of what it has taken: enough to keep it busy, little memory.
constexpr qint64 kAhead = 4 * 1024 * 1024;
// Caps the kept error output of the client at 16 KiB, so a client that prints many errors cannot
// grow memory without bound.
constexpr qsizetype kErrorTextLimit = 16 * 1024;
// The swap waits at most this long for another session to let go of a table.
constexpr int kSwapWaitSeconds = 20;

const QString kUnchanged = QStringLiteral("Az adatok nem változtak.");

// With loadedName this gives "`restore_new_hrsz`, `restore_new_tulaj`, ...", one backquoted entry
// for each register table in creation order.
QString tableList(QString (*name)(const QString&)) {
    QStringList names;
    for (const RegisterTable& t : registerTables())
        names << QLatin1Char('`') + name(t.name) + QLatin1Char('`');
    return names.join(QStringLiteral(", "));
}
} // namespace

RestoreJob::RestoreJob(sql::Connection& connection, const QString& file,
                       const DumpSummary& expected, const QString& safetyBackup, QObject* parent)
    : m_connection(connection), m_file(file), m_expected(expected),
      m_safetyBackupPath(safetyBackup), m_scanner(&loadedName) {
    setParent(parent);
}

RestoreJob::~RestoreJob() {
    if (m_loader) {
        // The loader is disconnected before it is killed, so its finished and error signals cannot
        // reach a job that is being destroyed.
        m_loader->disconnect(this);
        m_loader->kill();
        m_loader->waitForFinished(5000);
    }
}

qint64 RestoreJob::loaderProcessId() const {
    return m_loader ? m_loader->processId() : 0;
}

bool RestoreJob::cancellable() const {
    return outcome() == Outcome::Running && m_step != Step::Swap;
}

void RestoreJob::exec(const QString& sql) {
    m_connection.run(sql, sql::ParamList{}, nullptr);
}

qint64 RestoreJob::count(const QString& table) {
    sql::RowStore rows;
    m_connection.run(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(table), sql::ParamList{},
                     &rows);
    // -1 when the result is not exactly one row; that can never equal an expected count, so
    // verification then fails.
    return rows.rowCount() == 1 ? rows.text(0, 0).toLongLong() : -1;
}

void RestoreJob::begin() {
    // The DROP and RENAME statements run on this very session, and DDL would end an open
    // transaction.
    if (m_connection.inTransaction())
        throw BackupError(QStringLiteral("Egy tranzakció még fut, a visszatöltés most nem "
                                         "indítható. ") +
                          kUnchanged);
    try {
        // Scratch tables a stopped earlier restore may have left behind.
        dropScratchTables(true, true);
    } catch (const sql::Error& e) {
        throw BackupError(
            QStringLiteral("A visszatöltés nem indítható: %1\n%2").arg(e.message(), kUnchanged));
    }
    // The backup of the current data and the loading run side by side: the one reads the
    // register's tables, the other writes only scratch tables. The swap waits for both.
    setPhase(QStringLiteral("Mentés a jelenlegi adatokról és a mentés betöltése..."));
    m_step = Step::Load;
    // The restore waits for this backup: the quickest compression keeps its work small.
    m_safetyBackup = std::make_unique<BackupJob>(m_connection.settings(), m_safetyBackupPath, true);
    connect(m_safetyBackup.get(), &Job::progressed, this, &RestoreJob::showProgress);
    connect(m_safetyBackup.get(), &Job::finished, this, &RestoreJob::safetyBackupEnded);
    m_safetyBackup->start();
    // The safety backup can fail inside start; safetyBackupEnded then runs at once and stops this
    // job, so loading is not begun.
    if (outcome() != Outcome::Running)
        return;
    try {
        // Throws BackupError when, for example, the backup file cannot be opened; this is still
        // before any scratch table is written.
        startLoad();
    } catch (const BackupError& e) {
        stop(Outcome::Failed, e.message() + QLatin1Char('\n') + kUnchanged);
    }
}

void RestoreJob::showProgress() {
    // m_loadFraction keeps its last value once the reader has been released at the end of the
    // input.
    const int saved = m_safetyBackup ? m_safetyBackup->percent() : 0;
    if (m_reader)
        m_loadFraction = m_reader->fraction();
    const int loaded = int(m_loadFraction * 100);
    // The safety backup weighs 25 and loading 73, leaving 2 for verification until finish sets
    // 100. For example, backup 100 and load 0.5 give (2500 + 3650) / 100 = 61.
    setProgress((saved * 25 + loaded * 73) / 100);
}

void RestoreJob::safetyBackupEnded() {
    if (outcome() != Outcome::Running)
        return;
    if (m_safetyBackup->outcome() != Outcome::Done) {
        stop(Outcome::Failed,
             QStringLiteral("A jelenlegi adatokról nem sikerült mentést készíteni, ezért a "
                            "visszatöltés elmaradt.\n%1\n%2")
                 .arg(m_safetyBackup->message(), kUnchanged));
        return;
    }
    showProgress();
    // The two parallel branches meet here and in loaderEnded; whichever ends second starts the
    // swap.
    if (m_loaded)
        verifyAndSwap();
    else
        setPhase(QStringLiteral("A mentés betöltése..."));
}

void RestoreJob::startLoad() {
    m_options = std::make_unique<ClientOptions>(m_connection.settings());
    m_reader = std::make_unique<GzipReader>(m_file);
    m_loader = std::make_unique<QProcess>();
    connect(m_loader.get(), &QProcess::started, this, &RestoreJob::pump);
    // pump runs again each time the client has taken bytes, refilling its input as it drains.
    connect(m_loader.get(), &QProcess::bytesWritten, this, &RestoreJob::pump);
    connect(m_loader.get(), &QProcess::readyReadStandardError, this, [this] {
        m_errors += m_loader->readAllStandardError();
        // Only the first 16 KiB are kept; later error text is dropped.
        m_errors.truncate(kErrorTextLimit);
    });
    // Output is discarded so that a full pipe never blocks the client.
    m_loader->setStandardOutputFile(QProcess::nullDevice());
    connect(m_loader.get(), &QProcess::finished, this, &RestoreJob::loaderEnded);
    connect(m_loader.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failed start is handled here; a crash or a kill arrives through finished as a
        // non-normal exit.
        if (error == QProcess::FailedToStart)
            stop(Outcome::Failed, QStringLiteral("A mariadb program nem indítható el (a "
                                                 "mariadb-client csomag része): %1\n%2")
                                      .arg(m_loader->errorString(), kUnchanged));
    });
    // Batch mode stops at the first failing statement; binary mode takes no client commands
    // from the file.
    m_loader->start(QStringLiteral("mariadb"),
                    m_options->arguments() + QStringList{QStringLiteral("--batch"),
                                                         QStringLiteral("--binary-mode"),
                                                         m_options->database()});
}

void RestoreJob::pump() {
    if (outcome() != Outcome::Running || m_inputDone || !m_loader)
        return;
    try {
        // Keeps at most about 4 MiB plus one slice queued; each pass adds roughly 1 MiB of input,
        // slightly more after renaming.
        while (m_loader->bytesToWrite() < kAhead) {
            const QByteArray text = m_reader->read(kSlice);
            QByteArray out;
            out.reserve(text.size() + 4096);
            if (text.isEmpty()) {
                // At the end of the input, finish checks that the dump is complete and gives the
                // text of a last line that had no line end.
                const DumpSummary loaded = m_scanner.finish(&out);
                // Runs before the client receives the end of its input, so a file swapped since
                // the check is refused while nothing has been renamed.
                if (loaded.rows != m_expected.rows)
                    throw BackupError(QStringLiteral("A fájl megváltozott az ellenőrzése óta."));
                m_loader->write(out);
                // Closing the input lets the client run its last statements and exit.
                m_loader->closeWriteChannel();
                m_inputDone = true;
                m_reader.reset();
                return;
            }
            // feed throws on the first line that is not an allowed dump statement, which stops the
            // load through the catch below.
            m_scanner.feed(text.constData(), text.size(), &out);
            m_loader->write(out);
            showProgress();
        }
    } catch (const BackupError& e) {
        stop(Outcome::Failed, e.message() + QLatin1Char('\n') + kUnchanged);
    }
}

void RestoreJob::loaderEnded(int exitCode, QProcess::ExitStatus status) {
    if (outcome() != Outcome::Running)
        return;
    m_errors += m_loader->readAllStandardError();
    // A client that exits with 0 before all input was written still counts as a failed load.
    if (status != QProcess::NormalExit || exitCode != 0 || !m_inputDone) {
        const QString why = errorLines(m_errors);
        stop(
            Outcome::Failed,
            QStringLiteral("A mentés betöltése megszakadt%1\n%2")
                .arg(why.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + why, kUnchanged));
        return;
    }
    m_loaded = true;
    showProgress();
    // m_safetyBackup was created in begin before startLoad, so it is always set here.
    if (m_safetyBackup->outcome() == Outcome::Done)
        verifyAndSwap();
    else
        setPhase(QStringLiteral("Mentés a jelenlegi adatokról..."));
}

void RestoreJob::verifyAndSwap() {
    setPhase(QStringLiteral("Ellenőrzés és csere..."));
    try {
        for (const RegisterTable& t : registerTables()) {
            const qint64 loaded = count(loadedName(t.name));
            // count gives -1 on an odd result, and rowsOf gives 0 for a table the file lacked;
            // either way a mismatch fails the restore.
            if (loaded != m_expected.rowsOf(t.name))
                throw BackupError(QStringLiteral("A betöltött %1 táblában %2 sor van, a mentésben "
                                                 "%3: a betöltés hibás.")
                                      .arg(t.name)
                                      .arg(loaded)
                                      .arg(m_expected.rowsOf(t.name)));
        }
        // Set only after the counts match: from here on cancellable() is false.
        m_step = Step::Swap;
        // All eight in one statement: the server renames them together or not at all.
        QStringList pairs;
        for (const RegisterTable& t : registerTables())
            pairs << QStringLiteral("`%1` TO `%2`, `%3` TO `%1`")
                         .arg(t.name, swappedName(t.name), loadedName(t.name));
        // If another session holds one of the tables, the rename fails after 20 seconds instead of
        // hanging; the timeout is reset on both paths so the session keeps its usual wait.
        exec(QStringLiteral("SET SESSION lock_wait_timeout = %1").arg(kSwapWaitSeconds));
        try {
            exec(QStringLiteral("RENAME TABLE ") + pairs.join(QStringLiteral(", ")));
        } catch (...) {
            exec(QStringLiteral("SET SESSION lock_wait_timeout = DEFAULT"));
            throw;
        }
        exec(QStringLiteral("SET SESSION lock_wait_timeout = DEFAULT"));
    } catch (const BackupError& e) {
        // The RENAME is all or nothing, so the register is untouched; going back to Load lets stop
        // drop the loaded tables.
        m_step = Step::Load;
        stop(Outcome::Failed, e.message() + QLatin1Char('\n') + kUnchanged);
        return;
    } catch (const sql::Error& e) {
        m_step = Step::Load;
        stop(Outcome::Failed,
             QStringLiteral("A visszatöltés nem sikerült: %1\n%2").arg(e.message(), kUnchanged));
        return;
    }
    // The restore has happened; the old tables are only in the way now.
    try {
        // Only the restore_old_ tables remain to drop: the restore_new_ names no longer exist
        // after the swap.
        dropScratchTables(false, true);
    } catch (const sql::Error&) {
        // Left for the next restore to drop.
    }
    finish(Outcome::Done);
}

void RestoreJob::cancel() {
    if (!cancellable())
        return;
    // Once the swap step has begun, cancellable() is false and this returns without effect.
    stop(Outcome::Cancelled, QStringLiteral("A visszatöltés megszakítva. ") + kUnchanged);
}

void RestoreJob::stop(Outcome outcome, const QString& message) {
    if (this->outcome() != Outcome::Running)
        return;
    if (m_safetyBackup && m_safetyBackup->outcome() == Outcome::Running) {
        m_safetyBackup->disconnect(this); // its end is this one's, not a second failure
        // The safety backup is cancelled only while it is still running.
        m_safetyBackup->cancel();
    }
    if (m_loader) {
        m_loader->disconnect(this);
        m_loader->kill();
        m_loader->waitForFinished(5000);
    }
    m_reader.reset();
    // Only the loaded tables are dropped; begin has already dropped any restore_old_ tables left
    // behind.
    if (m_step == Step::Load) {
        try {
            dropScratchTables(true, false);
        } catch (const sql::Error&) {
            // Left for the next restore to drop; the register's own tables are untouched.
        }
    }
    finish(outcome, message);
}

void RestoreJob::dropScratchTables(bool loaded, bool swapped) {
    QStringList lists;
    if (loaded)
        lists << tableList(&loadedName);
    if (swapped)
        lists << tableList(&swappedName);
    // IF EXISTS lets this run when none, or only some, of the tables are present.
    exec(QStringLiteral("DROP TABLE IF EXISTS ") + lists.join(QStringLiteral(", ")));
}

} // namespace backup

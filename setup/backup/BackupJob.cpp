/*
 * Runs mariadb-dump piped into gzip as two child processes and drives the work from their Qt
 * signals. begin prepares the option file, the save file, the inflater and both processes;
 * readOutput stores each chunk gzip writes and decompresses it again to keep the dump's head, tail
 * and line count; processEnded waits until both have ended or one has failed, then checks the
 * first and last lines and commits the file. stop is the one way to a failure or a cancel: it
 * detaches and kills both processes and drops the temporary file, and it does nothing once the
 * outcome is no longer Running.
 */
#include "BackupJob.h"

#include "BackupError.h"
#include "ClientOptions.h"
#include "DumpScanner.h"
#include "Gzip.h"
#include "RegisterTables.h"
#include "sql/Connection.h"

#include <QFileInfo>
#include <QSaveFile>

namespace backup {

namespace {
// Caps the collected error text so that a tool writing a lot to its error output cannot grow the
// buffer without bound.
constexpr qsizetype kErrorTextLimit = 16 * 1024;
// Bytes of decompressed text kept from the dump's start and end for the header and closing-line
// checks.
constexpr qsizetype kKept = 4096;
} // namespace

// Keeps at most the first four non-empty lines: ten lines of error output become four, joined by
// newlines and trimmed.
QString errorLines(const QByteArray& stderrText) {
    QStringList lines = QString::fromUtf8(stderrText).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    while (lines.size() > 4)
        lines.removeLast();
    return lines.join(QLatin1Char('\n')).trimmed();
}

BackupJob::BackupJob(const sql::Settings& settings, const QString& target, bool fast,
                     QObject* parent)
    : m_settings(settings), m_target(target), m_fast(fast) {
    setParent(parent);
}

BackupJob::~BackupJob() {
    // The same teardown as stop, for a job destroyed while running; disconnecting first keeps
    // finished and error signals from reaching an object that is being destroyed.
    for (QProcess* p : {m_dump.get(), m_gzip.get()}) {
        if (p) {
            p->disconnect(this);
            p->kill();
            p->waitForFinished(5000);
        }
    }
}

QStringList BackupJob::gzipArguments(bool fast) {
    // "-1" is gzip's quickest level; with no argument gzip uses its default level.
    return fast ? QStringList{QStringLiteral("-1")} : QStringList{};
}

QStringList BackupJob::dumpArguments(const QString& database) {
    // One consistent snapshot without locking the program out; rows go out as they are read;
    // the text is utf8mb4 whatever the program's own connection uses.
    QStringList arguments{QStringLiteral("--single-transaction"), QStringLiteral("--quick"),
                          QStringLiteral("--no-tablespaces"),
                          QStringLiteral("--default-character-set=utf8mb4"), database};
    // Naming the tables limits the dump to exactly the register's tables, the set DumpScanner
    // later accepts.
    for (const RegisterTable& t : registerTables())
        arguments << t.name;
    return arguments;
}

// The rows the server expects the tables to hold (an estimate), for the progress bar.
qint64 BackupJob::expectedRows() const {
    // Any failure gives 0, which only turns off the percentage in readOutput.
    try {
        sql::Connection connection(m_settings);
        sql::ParamList params;
        params.setText(QStringLiteral("db"), m_settings.database);
        sql::RowStore rows;
        // TABLE_ROWS is the server's estimate, so progress is approximate; the escaped underscore
        // keeps tables named restore_… out of the sum.
        connection.run(QStringLiteral("SELECT COALESCE(SUM(TABLE_ROWS), 0) FROM "
                                      "information_schema.TABLES WHERE TABLE_SCHEMA = :db AND "
                                      "TABLE_NAME NOT LIKE 'restore\\_%'"),
                       params, &rows);
        return rows.rowCount() == 1 ? rows.text(0, 0).toLongLong() : 0;
    } catch (const std::exception&) {
        return 0; // the dump itself will say what is wrong
    }
}

void BackupJob::begin() {
    setPhase(QStringLiteral("Adatmentés: %1").arg(QFileInfo(m_target).fileName()));
    // May throw BackupError (a database name that is not a plain name, an unwritable temporary
    // file) before anything is started; the option file lives as long as this member.
    m_options = std::make_unique<ClientOptions>(m_settings);
    m_expectedRows = expectedRows();

    m_file = std::make_unique<QSaveFile>(m_target);
    // Without the fallback QSaveFile writes only to a temporary file, so cancelWriting in stop
    // leaves the target as it was.
    m_file->setDirectWriteFallback(false);
    if (!m_file->open(QIODevice::WriteOnly))
        throw BackupError(QStringLiteral("A mentésfájl nem hozható létre (%1): %2")
                              .arg(m_target, m_file->errorString()));
    m_inflater = std::make_unique<GzipInflater>();

    // The dump's text goes straight to gzip through a pipe, so the two run side by side.
    m_dump = std::make_unique<QProcess>();
    m_gzip = std::make_unique<QProcess>();
    // mariadb-dump's standard output feeds gzip's standard input; the job reads only gzip's
    // output.
    m_dump->setStandardOutputProcess(m_gzip.get());
    connect(m_gzip.get(), &QProcess::readyReadStandardOutput, this, &BackupJob::readOutput);
    for (QProcess* p : {m_dump.get(), m_gzip.get()}) {
        // Error output of both tools collects in one buffer for the failure message.
        connect(p, &QProcess::readyReadStandardError, this, [this, p] {
            m_errors += p->readAllStandardError();
            m_errors.truncate(kErrorTextLimit);
        });
        connect(p, &QProcess::finished, this, &BackupJob::processEnded);
        // Only a failure to start is handled here; crashes and nonzero exit codes reach
        // processEnded through finished.
        connect(p, &QProcess::errorOccurred, this, [this, p](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                stop(Outcome::Failed, QStringLiteral("A(z) %1 program nem indítható el: %2")
                                          .arg(p->program(), p->errorString()));
        });
    }
    // gzip starts first so the pipe's reader is there; if it failed to start, stop has already run
    // and mariadb-dump is never started.
    m_gzip->start(QStringLiteral("gzip"), gzipArguments(m_fast));
    if (outcome() != Outcome::Running)
        return;
    m_dump->start(QStringLiteral("mariadb-dump"),
                  m_options->arguments() + dumpArguments(m_options->database()));
}

// What gzip wrote: into the file, and read back to check the dump and count its rows.
void BackupJob::readOutput() {
    // Output arriving after stop or finish is ignored.
    if (outcome() != Outcome::Running)
        return;
    const QByteArray compressed = m_gzip->readAllStandardOutput();
    if (compressed.isEmpty())
        return;
    try {
        // A short write, such as on a full disk, fails the job rather than leaving a gap in the
        // file.
        if (m_file->write(compressed) != compressed.size())
            throw BackupError(
                QStringLiteral("A mentésfájl nem írható: %1").arg(m_file->errorString()));
        // Decompressing the very bytes that went into the file checks them as the gzip stream they
        // will be read back as.
        const QByteArray text = m_inflater->inflate(compressed.constData(), compressed.size());
        // The head fills once, up to kKept bytes, and then stays.
        if (m_head.size() < kKept)
            m_head += text.left(kKept - m_head.size());
        // The tail holds the last kKept bytes across chunks: a chunk of kKept bytes or more
        // replaces it, a smaller one is appended and the front cut off.
        m_tail = text.size() >= kKept ? text.right(kKept) : (m_tail + text).right(kKept);
        m_lines += text.count('\n');
    } catch (const BackupError& e) {
        stop(Outcome::Failed, e.message());
        return;
    }
    if (m_expectedRows > 0)
        setProgress(int(qMin<qint64>(99, m_lines * 100 / m_expectedRows)));
}

void BackupJob::processEnded() {
    // Each of the two processes emits finished, so this runs twice when all goes well.
    if (outcome() != Outcome::Running)
        return;
    // A failed dump ends the work at once; otherwise wait until gzip has written everything.
    const auto failed = [](const QProcess& p) {
        return p.state() == QProcess::NotRunning &&
               (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0);
    };
    // Waits while neither has failed and one still runs: a dump that exited with 0 while gzip is
    // still flushing returns here until gzip's own finished.
    if (!failed(*m_dump) && !failed(*m_gzip) &&
        (m_dump->state() != QProcess::NotRunning || m_gzip->state() != QProcess::NotRunning))
        return;
    // Takes in gzip's last output before the head and tail are checked.
    readOutput();
    if (outcome() != Outcome::Running)
        return;
    // Error text that arrived without a readyReadStandardError signal yet.
    m_errors += m_dump->readAllStandardError() + m_gzip->readAllStandardError();
    if (failed(*m_dump) || failed(*m_gzip)) {
        const QString why = errorLines(m_errors);
        stop(Outcome::Failed,
             QStringLiteral("A mariadb-dump hibával állt le%1")
                 .arg(why.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + why));
        return;
    }
    try {
        // The header must open the text or start a line within its first kKept bytes.
        if (!m_head.contains("\n-- MariaDB dump ") && !m_head.startsWith("-- MariaDB dump "))
            throw BackupError(DumpScanner::kNotADump);
        // The gzip stream must have reached its end, and the last non-empty line must be the
        // closing line.
        if (!m_inflater->finished() ||
            !m_tail.trimmed().split('\n').last().startsWith("-- Dump completed"))
            throw BackupError(DumpScanner::kIncomplete);
    } catch (const BackupError& e) {
        stop(Outcome::Failed, e.message());
        return;
    }
    // Only here does the temporary file replace the target, so a backup appears only after every
    // check has passed.
    if (!m_file->commit()) {
        stop(Outcome::Failed,
             QStringLiteral("A mentésfájl nem írható: %1").arg(m_file->errorString()));
        return;
    }
    m_fileSize = QFileInfo(m_target).size();
    finish(Outcome::Done);
}

void BackupJob::cancel() {
    stop(Outcome::Cancelled, QStringLiteral("Az adatmentés megszakítva, a mentésfájl nem "
                                            "készült el."));
}

void BackupJob::stop(Outcome outcome, const QString& message) {
    // Makes repeated calls harmless: a cancel after a failure, or a second error signal, changes
    // nothing.
    if (this->outcome() != Outcome::Running)
        return;
    for (QProcess* p : {m_dump.get(), m_gzip.get()}) {
        if (p) {
            p->disconnect(this);
            p->kill();
            p->waitForFinished(5000);
        }
    }
    // m_file is absent only when begin has not reached it.
    if (m_file)
        m_file->cancelWriting(); // the temporary file goes, the target stays as it was
    m_file.reset();
    finish(outcome, message);
}

} // namespace backup

#include "BackupJob.h"

#include "BackupError.h"
#include "ClientOptions.h"
#include "Gzip.h"
#include "RegisterTables.h"
#include "sql/Connection.h"

#include <QFileInfo>
#include <QSaveFile>

namespace backup {

namespace {
constexpr qsizetype kErrorTextLimit = 16 * 1024;
}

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
    if (m_dump) {
        m_dump->disconnect(this);
        m_dump->kill();
        m_dump->waitForFinished(5000);
    }
}

QStringList BackupJob::dumpArguments(const QString& database) {
    // One consistent snapshot without locking the program out; rows go out as they are read;
    // the text is utf8mb4 whatever the program's own connection uses.
    QStringList arguments{QStringLiteral("--single-transaction"), QStringLiteral("--quick"),
                          QStringLiteral("--no-tablespaces"),
                          QStringLiteral("--default-character-set=utf8mb4"), database};
    for (const RegisterTable& t : registerTables())
        arguments << t.name;
    return arguments;
}

// The rows the server expects the tables to hold (an estimate), for the progress bar.
qint64 BackupJob::expectedRows() const {
    try {
        sql::Connection connection(m_settings);
        sql::ParamList params;
        params.setText(QStringLiteral("db"), m_settings.database);
        sql::RowStore rows;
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
    m_options = std::make_unique<ClientOptions>(m_settings);
    m_expectedRows = expectedRows();

    m_file = std::make_unique<QSaveFile>(m_target);
    m_file->setDirectWriteFallback(false);
    if (!m_file->open(QIODevice::WriteOnly))
        throw BackupError(QStringLiteral("A mentésfájl nem hozható létre (%1): %2")
                              .arg(m_target, m_file->errorString()));
    m_gzip = std::make_unique<GzipWriter>(*m_file, m_fast ? GzipWriter::Level::Fastest
                                                          : GzipWriter::Level::Default);

    m_dump = std::make_unique<QProcess>();
    connect(m_dump.get(), &QProcess::readyReadStandardOutput, this, &BackupJob::readOutput);
    connect(m_dump.get(), &QProcess::readyReadStandardError, this, [this] {
        m_errors += m_dump->readAllStandardError();
        m_errors.truncate(kErrorTextLimit);
    });
    connect(m_dump.get(), &QProcess::finished, this, &BackupJob::dumpEnded);
    connect(m_dump.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            stop(Outcome::Failed,
                 QStringLiteral("A mariadb-dump program nem indítható el (a mariadb-client "
                                "csomag része): %1")
                     .arg(m_dump->errorString()));
    });
    m_dump->start(QStringLiteral("mariadb-dump"),
                  m_options->arguments() + dumpArguments(m_options->database()));
}

void BackupJob::readOutput() {
    if (outcome() != Outcome::Running)
        return;
    const QByteArray text = m_dump->readAllStandardOutput();
    if (text.isEmpty())
        return;
    try {
        m_scanner.feed(text.constData(), text.size());
        m_gzip->write(text.constData(), text.size());
    } catch (const BackupError& e) {
        stop(Outcome::Failed, e.message());
        return;
    }
    if (m_expectedRows > 0)
        setProgress(int(qMin<qint64>(99, m_scanner.rowsSoFar() * 100 / m_expectedRows)));
}

void BackupJob::dumpEnded(int exitCode, QProcess::ExitStatus status) {
    if (outcome() != Outcome::Running)
        return;
    readOutput();
    if (outcome() != Outcome::Running)
        return;
    m_errors += m_dump->readAllStandardError();
    if (status != QProcess::NormalExit || exitCode != 0) {
        const QString why = errorLines(m_errors);
        stop(Outcome::Failed,
             QStringLiteral("A mariadb-dump hibával állt le%1")
                 .arg(why.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + why));
        return;
    }
    try {
        m_summary = m_scanner.finish();
        m_gzip->finish();
    } catch (const BackupError& e) {
        stop(Outcome::Failed, e.message());
        return;
    }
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
    if (this->outcome() != Outcome::Running)
        return;
    if (m_dump) {
        m_dump->disconnect(this);
        m_dump->kill();
        m_dump->waitForFinished(5000);
    }
    if (m_file)
        m_file->cancelWriting(); // the temporary file goes, the target stays as it was
    m_gzip.reset();
    m_file.reset();
    finish(outcome, message);
}

} // namespace backup

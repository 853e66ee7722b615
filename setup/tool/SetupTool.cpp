/*
 * Entry point of the set-up tool: parses the command line against settings read from the
 * environment, then takes one of three paths. Backup runs a BackupJob into the file. Restore takes
 * the instance lock, checks the file, asks for confirmation unless --yes, saves the current data
 * to a new safety file and then runs a RestoreJob on that same connection. Set-up connects as
 * administrator, creates what is missing and reports it. Every path prints progress to out and
 * failures to err; only a parse error returns UsageError.
 */
#include "SetupTool.h"

#include "Options.h"
#include "schema/AdminConnection.h"
#include "schema/Error.h"
#include "schema/Schema.h"

#include "backup/BackupError.h"
#include "backup/BackupFolder.h"
#include "backup/BackupJob.h"
#include "backup/CheckJob.h"
#include "backup/RestoreJob.h"
#include "sql/Connection.h"
#include "sql/Error.h"

#include <QDateTime>
#include <QFileInfo>

#include <QSet>
#include <algorithm>
#include <memory>

namespace setup {

namespace {

QString kindName(Created::Kind kind) {
    switch (kind) {
    case Created::Kind::Database:
        return QStringLiteral("adatbázis");
    case Created::Kind::User:
        return QStringLiteral("felhasználó");
    case Created::Kind::Table:
        return QStringLiteral("tábla");
    case Created::Kind::Index:
        return QStringLiteral("index");
    }
    // Reached only for a value outside the four kinds.
    return {};
}

// One line per created item; the indexes of a table made in the same run are only counted.
void report(const std::vector<Created>& created, QTextStream& out) {
    // Tables created in this run are collected first so their indexes fold into the table's line:
    // a new "hrsz" with three indexes prints one line ending "(3 index)" and no index lines, while
    // an index added to an existing table gets its own line.
    QSet<QString> newTables;
    for (const Created& item : created) {
        if (item.kind == Created::Kind::Table)
            newTables.insert(item.name);
    }
    for (const Created& item : created) {
        if (item.kind == Created::Kind::Index &&
            newTables.contains(item.name.section(QLatin1Char('.'), 0, 0)))
            continue;
        QString line = QStringLiteral("Létrehozva: %1 %2").arg(kindName(item.kind), item.name);
        if (item.kind == Created::Kind::Table) {
            const auto indexes =
                std::count_if(created.begin(), created.end(), [&item](const Created& other) {
                    // The trailing '.' keeps a table named "hrsz" from counting indexes of a table
                    // whose name merely starts with "hrsz".
                    return other.kind == Created::Kind::Index &&
                           other.name.startsWith(item.name + QLatin1Char('.'));
                });
            if (indexes > 0)
                line += QStringLiteral(" (%1 index)").arg(indexes);
        }
        out << line << '\n';
    }
    // The total counts every created item, folded indexes included, so it can exceed the number of
    // lines printed.
    if (created.empty())
        out << "Kész: minden megvolt, nem kellett semmit létrehozni.\n";
    else
        out << "Kész: " << created.size() << " elem létrehozva; meglévő adat nem változott.\n";
}

// Row counts from the dump's summary, listed in table creation order.
QString rowsLine(const backup::DumpSummary& summary) {
    QStringList parts;
    for (const QString& table : registerTables())
        parts << QStringLiteral("%1 %2").arg(table).arg(summary.rowsOf(table));
    return parts.join(QStringLiteral(", "));
}

// Prints each new phase of a job on its own line.
void echoPhases(const backup::Job& job, QTextStream& out) {
    // The lambda keeps the last printed phase in its own mutable copy, since progressed can fire
    // many times within one phase. It captures out by reference, so the stream must outlive the
    // job; each caller keeps both in one scope.
    QObject::connect(&job, &backup::Job::progressed, &job,
                     [&job, &out, last = QString()]() mutable {
                         if (job.phase() != last) {
                             last = job.phase();
                             out << last << '\n';
                             out.flush();
                         }
                     });
}

int runBackup(const ToolOptions& options, QTextStream& out, QTextStream& err) {
    // Made absolute so the final message names the full path.
    const QString file = QFileInfo(options.file).absoluteFilePath();
    backup::BackupJob job(options.connection, file);
    echoPhases(job, out);
    if (backup::runToEnd(job) != backup::Job::Outcome::Done) {
        err << "Az adatmentés nem sikerült: " << job.message() << '\n';
        return ServerFailure;
    }
    out << "Kész: " << file << " (" << job.fileSize() << " bájt)\n";
    return Success;
}

bool answeredYes(QTextStream& in) {
    // Trimmed and lower-cased before comparing, so " Igen " counts as yes; an empty line or end of
    // input counts as no.
    const QString answer = in.readLine().trimmed().toLower();
    return answer == QLatin1String("i") || answer == QLatin1String("igen") ||
           answer == QLatin1String("y") || answer == QLatin1String("yes");
}

int runRestore(const ToolOptions& options, QTextStream& in, QTextStream& out, QTextStream& err) {
    const QString file = QFileInfo(options.file).absoluteFilePath();
    const QString unchanged = QStringLiteral("Az adatok nem változtak.");
    // The restore's own session holds the database's lock, as the program does while it runs:
    // so the restore starts only when no program instance is open on the database, and none
    // can start until it is over.
    sql::Connection connection(options.connection);
    // Set before connect() so the lock is taken with the session itself; a held lock surfaces as
    // the kInstanceLocked error code below.
    connection.setInstanceLock(true);
    try {
        connection.connect();
    } catch (const sql::Error& e) {
        if (e.code() == sql::Connection::kInstanceLocked)
            err << "A(z) " << options.connection.database
                << " adatbázison fut a Tavrelo program (vagy egy másik visszatöltés); zárja be, "
                   "és próbálja újra. "
                << unchanged << '\n';
        else
            err << "Nem sikerült kapcsolódni az adatbázishoz: " << e.message() << '\n';
        return ServerFailure;
    }

    // The file is checked before asking, so the question can show the dump's summary.
    backup::CheckJob check(file);
    echoPhases(check, out);
    if (backup::runToEnd(check) != backup::Job::Outcome::Done) {
        err << check.message() << '\n';
        return ServerFailure;
    }
    out << backup::restoreQuestion(check.summary()) << '\n';
    if (!options.assumeYes) {
        out << "Folytatja? (i/n) ";
        out.flush();
        if (!answeredYes(in)) {
            out << "A visszatöltés elmaradt. " << unchanged << '\n';
            // A declined restore returns ServerFailure too, which the usage text lists as exit
            // code 1.
            return ServerFailure;
        }
    }

    const backup::BackupFolder folder;
    QString safety;
    try {
        // If the safety file cannot be prepared, the restore stops before any data is touched.
        safety = folder.newFile(options.connection.database, QDateTime::currentDateTime(),
                                QStringLiteral("visszatoltes-elott"));
    } catch (const backup::BackupError& e) {
        err << e.message() << '\n' << unchanged << '\n';
        return ServerFailure;
    }
    out << "A jelenlegi adatok mentése: " << safety << '\n';
    // The restore runs on the locked connection, so the lock stays held for the whole replacement.
    backup::RestoreJob restore(connection, file, check.summary(), safety);
    echoPhases(restore, out);
    if (backup::runToEnd(restore) != backup::Job::Outcome::Done) {
        err << restore.message() << '\n';
        return ServerFailure;
    }
    // Old backups are pruned only after a successful restore.
    folder.prune(options.connection.database);
    out << "Kész: a(z) " << options.connection.database << " adatbázis a "
        << backup::madeAt(check.summary()) << " időpontban készült mentés szerinti.\n"
        << "Sorok: " << rowsLine(check.summary()) << '\n';
    return Success;
}

} // namespace

int runSetupTool(const QStringList& arguments, QTextStream& in, QTextStream& out,
                 QTextStream& err) {
    ToolOptions options;
    try {
        // Any parse error, including a bad port or name, exits with UsageError before anything
        // connects.
        options = parseOptions(arguments, sql::Settings::fromEnvironment());
    } catch (const Error& e) {
        err << e.message() << '\n';
        return UsageError;
    }
    if (options.help) {
        out << usageText();
        return Success;
    }
    if (options.action == ToolOptions::Action::Backup)
        return runBackup(options, out, err);
    if (options.action == ToolOptions::Action::Restore)
        return runRestore(options, in, out, err);
    out << "Kapcsolódás: " << options.admin.describe() << '\n';
    // Flushed so the target shows before a connection attempt that may take time or fail.
    out.flush();
    // Held through a pointer because the constructor throws and the connection must outlive its
    // try block.
    std::unique_ptr<AdminConnection> admin;
    try {
        admin = std::make_unique<AdminConnection>(options.admin);
    } catch (const Error& e) {
        err << e.message() << '\n'
            << "Fut a kiszolgáló? A helyi socketen root-ként (sudo) futtassa, vagy adja meg a "
               "--socket, --admin-user és --admin-password-env kapcsolókat.\n";
        return ServerFailure;
    }
    try {
        out << "Adatbázis: " << options.database << ", a program felhasználója: " << options.appUser
            << '\n';
        report(createSchema(*admin, options.database, options.appUser), out);
        return Success;
    } catch (const Error& e) {
        // Flushed so the report lines already written appear before the error, as out and err may
        // be separate streams.
        out.flush();
        err << e.message() << '\n';
        return ServerFailure;
    }
}

} // namespace setup

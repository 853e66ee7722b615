// Backups and restores on the test server: the set-up tool's --backup and --restore as an
// operator or a scheduled job runs them, and a restore whose loading client is killed halfway.
#include "backup/BackupJob.h"
#include "backup/CheckJob.h"
#include "backup/RestoreJob.h"
#include "sql/Connection.h"
#include "sql/Error.h"
#include "testsupport/TestDatabase.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace {

// The database that useFreshDatabase sets up. Its name also appears in the instance lock checked
// by restoreWaitsForTheProgramToEnd.
const QString kDatabase = QStringLiteral("t_backup");
// The eight tables, in the order snapshot() reads them.
const QStringList kTables = {"hrsz",      "tulaj", "hanyad", "berlo",
                             "meghatalm", "dij",   "kifiz",  "egyenleg"};

// One finished run of the set-up tool: its exit code and its decoded stdout and stderr.
struct Run {
    int exitCode;
    QString out;
    QString err;
};

// Starts the set-up executable whose path is given by the build. It writes the input, then closes
// stdin, so an empty input means the tool reads end of input at once. If the tool is still running
// after 120 s, qFatal stops the whole test run.
Run runTool(const QStringList& arguments, const QByteArray& input = {},
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(TAVRELO_SETUP_EXE), arguments);
    tool.write(input);
    tool.closeWriteChannel();
    if (!tool.waitForFinished(120000))
        qFatal("tavrelo-setup did not finish");
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

// Every row of every table, in identifier order, as the server shows them; and the tables.
QList<QStringList> snapshot() {
    // A header row per table keeps the rows of one table from being confused with another's. ORDER
    // BY 1 sorts each table by its first column.
    QList<QStringList> all;
    for (const QString& table : kTables) {
        all << QStringList{QStringLiteral("== ") + table};
        all << testsupport::adminQuery(QStringLiteral("SELECT * FROM `%1` ORDER BY 1").arg(table));
    }
    return all;
}

// Sorted, so the comparison does not depend on the server's order. Extra tables left behind by a
// restore would show up here.
QStringList tables() {
    QStringList names;
    for (const QStringList& row : testsupport::adminQuery(QStringLiteral("SHOW TABLES")))
        names << row.first();
    names.sort();
    return names;
}

void fillFixture() {
    // Clears all eight tables, then inserts values with accents, doubled apostrophes, escaped
    // backslashes and semicolons. The counts are 2 hrsz, 2 tulaj, 3 hanyad and 2 kifiz, which the
    // restore question must report.
    testsupport::adminExec(QStringLiteral(
        "DELETE FROM hrsz; DELETE FROM tulaj; DELETE FROM hanyad; DELETE FROM berlo; "
        "DELETE FROM meghatalm; DELETE FROM dij; DELETE FROM kifiz; DELETE FROM egyenleg;"
        "INSERT INTO hrsz (tKod,tHRSZ,tTelepules,tFekves,tHA,tAK,tHanyad,tMegjegyzes,tBERLOkod,"
        " tMuvag,tMo) VALUES (1,'012/3','Őriszentpéter','külterület',1.2345,10.5,100,"
        " 'O''Brien \"Öreg\" \\\\ út',1,'szántó','5'),"
        " (2,'0456/7a','Ürgehegy',NULL,0.0001,NULL,3,NULL,1,'erdő',NULL);"
        "INSERT INTO tulaj (jKod,jNeve,jSzul,jAnyja,jIrszam,jHelyseg,jUtca,jAdoazon,jMegjegyzes,"
        " jBERLOkod) VALUES (1,'Árvíztűrő Tükörfúrógép','1950','Kovács Ilona','9941',"
        " 'Őriszentpéter','Fő út 1.','8123456789','idézőjel: \"x\" és ''y'' és \\\\ és ;',1),"
        " (2,'Szűcs Ödön',NULL,NULL,'',NULL,NULL,'',NULL,1);"
        "INSERT INTO hanyad (hKod,hHRSZkod,hNEVkod,hHanyada,hHanyad,hHa,hAk,hDij) VALUES"
        " (1,1,1,1,2,0.6173,5.25,1234.5),(2,1,2,1,2,0.6172,5.25,1234.4),(3,2,2,3,3,0.0001,NULL,0);"
        "INSERT INTO berlo (bNev,bIrszam) VALUES ('Őrségi Vadásztársaság','9941');"
        "INSERT INTO meghatalm (mMzottKod,mMzoKod,mHrszKod,mBerloKod,mHkod) VALUES (1,2,1,1,2);"
        "INSERT INTO dij (dKod,dBerlokod,dHkod,dEv,dFt) VALUES (1,1,1,'2009',1234.5),"
        " (2,1,2,'2009',1234.4);"
        "INSERT INTO kifiz (kKod,kBerlokod,kNevKod,kDatum,kKiFt,kBizszam,kSzoveg) VALUES"
        " (1,1,1,'2009-05-04',1235,1,'Bérleti díj 2009'),"
        " (2,1,1,'2009-05-05',-1235,2,'Storno: \"hibás\" \\\\ tétel');"
        "INSERT INTO egyenleg (ejNevkod,edHkod,edEv,edFt,ekKiFt) VALUES (1,1,'2009',1234.5,0)"));
}

// Changes of every kind: edited, deleted and added rows.
void changeEverything() {
    // Afterwards hrsz has 3 rows and berlo 0, the counts the safety backup is checked for.
    testsupport::adminExec(QStringLiteral(
        "UPDATE tulaj SET jNeve = 'Átírt Név' WHERE jKod = 1; DELETE FROM kifiz WHERE kKod = 2;"
        "INSERT INTO hrsz (tKod,tHRSZ,tTelepules,tHA,tHanyad,tMuvag) VALUES"
        " (3,'99','Új',1,1,'rét'); DELETE FROM berlo; DELETE FROM hanyad WHERE hKod = 3"));
}

// Files in name order. In this folder later backups sort later, because the names hold a
// zero-padded date and time after the database name.
QStringList backupsIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Pipes input through an external program and returns its stdout. The wait result is not checked,
// so a failure shows up as missing or short output.
QByteArray runFilter(const QString& program, const QStringList& arguments,
                     const QByteArray& input) {
    QProcess p;
    p.start(program, arguments);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

} // namespace

class BackupRestoreTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void roundTripThroughTheTool();
    void answeringNoChangesNothing();
    void refusedFiles_data();
    void refusedFiles();
    void restoreWaitsForTheProgramToEnd();
    void restoreCutOffHalfwayLeavesTheDataAsItWas();
    void backupThatCannotConnectLeavesNoFile();
    void passwordOnlyInTheOptionFile();

private:
    // The same path is reused by every test, and makeBackup removes the old file first.
    QString backupFile() const { return m_dir.filePath(QStringLiteral("mentes.sql.gz")); }
    QString automaticFolder() const {
        return m_dir.filePath(QStringLiteral("data/tavrelo/backups"));
    }
    void makeBackup();

    // Lives for the whole test case and holds the backups, the rejected files and the data folder.
    QTemporaryDir m_dir;
};

void BackupRestoreTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    // Automatic backups go to the data folder: a temporary one, never the user's.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("data"))));
    testsupport::useFreshDatabase(kDatabase);
}

void BackupRestoreTest::init() {
    // Runs before each test, so each test starts from the same rows whatever the previous test
    // changed.
    fillFixture();
}

void BackupRestoreTest::makeBackup() {
    QFile::remove(backupFile());
    const Run run = runTool({QStringLiteral("--backup"), backupFile()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
}

void BackupRestoreTest::roundTripThroughTheTool() {
    const QList<QStringList> before = snapshot();
    const Run backup = runTool({QStringLiteral("--backup"), backupFile()});
    QVERIFY2(backup.exitCode == 0, qPrintable(backup.err));
    QVERIFY2(backup.out.contains(QStringLiteral("Kész: ") + backupFile()), qPrintable(backup.out));
    // Reads the written file back. restoreQuestion turns its summary into the text shown before a
    // restore.
    backup::CheckJob written(backupFile());
    QCOMPARE(backup::runToEnd(written), backup::Job::Outcome::Done);
    QCOMPARE(
        backup::restoreQuestion(written.summary())
            .contains(QStringLiteral("2 helyrajzi szám, 2 tulajdonos, 3 hányad és 2 kifizetés")),
        true);
    // gzip-compressed utf8mb4 text that ends with the dump's closing line.
    const QByteArray text = runFilter(QStringLiteral("gzip"), {QStringLiteral("-dc")}, [this] {
        QFile f(backupFile());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }());
    QVERIFY(text.contains("Árvíztűrő Tükörfúrógép"));
    // The last non-blank line of the decompressed dump must be its closing line.
    QVERIFY(text.trimmed().split('\n').last().startsWith("-- Dump completed"));

    changeEverything();
    const QList<QStringList> changed = snapshot();
    QVERIFY(changed != before);
    const QStringList automaticBefore = backupsIn(automaticFolder());

    // The operator answers the question on the terminal.
    const Run restore = runTool({QStringLiteral("--restore"), backupFile()}, "i\n");
    QVERIFY2(restore.exitCode == 0, qPrintable(restore.err + restore.out));
    QVERIFY2(restore.out.contains(QStringLiteral("A mentésben 2 helyrajzi szám, 2 tulajdonos, 3 "
                                                 "hányad és 2 kifizetés van.")),
             qPrintable(restore.out));
    QVERIFY(restore.out.contains(QStringLiteral("időpontban készült mentést?")));
    QCOMPARE(snapshot(), before);
    // Exactly the eight tables remain after the restore, with no temporary ones.
    QCOMPARE(tables(), QStringList({"berlo", "dij", "egyenleg", "hanyad", "hrsz", "kifiz",
                                    "meghatalm", "tulaj"}));

    // The state before the restore was saved first, as an automatic backup.
    const QStringList automatic = backupsIn(automaticFolder());
    // The restore adds exactly one automatic backup. Name order makes it the last entry.
    QCOMPARE(automatic.size(), automaticBefore.size() + 1);
    const QString safety = QDir(automaticFolder()).filePath(automatic.last());
    QVERIFY2(safety.endsWith(QStringLiteral("-visszatoltes-elott.sql.gz")), qPrintable(safety));
    backup::CheckJob check(safety);
    QCOMPARE(backup::runToEnd(check), backup::Job::Outcome::Done);
    // It holds the changed data: 2 hrsz rows plus the one added makes 3, and every berlo row was
    // deleted.
    QCOMPARE(check.summary().rowsOf(QStringLiteral("hrsz")), 3);
    QCOMPARE(check.summary().rowsOf(QStringLiteral("berlo")), 0);

    // Restoring that one gives back the changed data: both ways work.
    const Run back = runTool({QStringLiteral("--restore"), safety, QStringLiteral("--yes")});
    QVERIFY2(back.exitCode == 0, qPrintable(back.err));
    QCOMPARE(snapshot(), changed);
}

void BackupRestoreTest::answeringNoChangesNothing() {
    makeBackup();
    changeEverything();
    const QList<QStringList> changed = snapshot();
    const QStringList automatic = backupsIn(automaticFolder());
    // A "n" answer and an input that ends without any answer both decline. Each gives exit code 1
    // and changes nothing.
    for (const QByteArray& answer : {QByteArray("n\n"), QByteArray()}) {
        const Run run = runTool({QStringLiteral("--restore"), backupFile()}, answer);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.out.contains(QStringLiteral("A visszatöltés elmaradt. Az adatok nem "
                                                 "változtak.")),
                 qPrintable(run.out));
    }
    QCOMPARE(snapshot(), changed);
    // Declining takes no automatic backup.
    QCOMPARE(backupsIn(automaticFolder()), automatic);
}

// The kind names a way of spoiling a good backup, built in refusedFiles.
void BackupRestoreTest::refusedFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("compressed file cut in the middle") << "cut-gzip"
                                                       << "sérült vagy csonka";
    QTest::newRow("dump cut before its closing line") << "cut-dump"
                                                      << "A mentés hiányos";
    QTest::newRow("compressed letter") << "letter-gz"
                                       << "nem a Tavrelo adatmentése";
    QTest::newRow("plain letter") << "letter"
                                  << "nem a Tavrelo adatmentése";
    QTest::newRow("empty file") << "empty"
                                << "A fájl üres";
    QTest::newRow("no such file") << "missing"
                                  << "A fájl nem található";
}

void BackupRestoreTest::refusedFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    // Each row starts from a fresh good backup, so the damaged files come from a real dump.
    makeBackup();
    QFile good(backupFile());
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QByteArray compressed = good.readAll();
    const QByteArray text = runFilter(QStringLiteral("gzip"), {QStringLiteral("-dc")}, compressed);
    const QByteArray letter = "Tisztelt Egyesület!\nA bérleti díjat megkaptam.\n";
    QByteArray content;
    // Half the compressed bytes break decompression itself. "cut-dump" instead recompresses the
    // text up to the closing line, giving a valid gzip that holds a dump which is not finished.
    // "empty" leaves content empty, and "missing" writes no file at all.
    if (kind == QLatin1String("cut-gzip"))
        content = compressed.left(compressed.size() / 2);
    else if (kind == QLatin1String("cut-dump"))
        content = runFilter(QStringLiteral("gzip"), {QStringLiteral("-c")},
                            text.left(text.lastIndexOf("-- Dump completed")));
    else if (kind == QLatin1String("letter-gz"))
        content = runFilter(QStringLiteral("gzip"), {QStringLiteral("-c")}, letter);
    else if (kind == QLatin1String("letter"))
        content = letter;
    const QString file = m_dir.filePath(QStringLiteral("rossz.sql.gz"));
    QFile::remove(file);
    if (kind != QLatin1String("missing")) {
        QFile bad(file);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(content);
    }

    changeEverything();
    const QList<QStringList> changed = snapshot();
    const QStringList automatic = backupsIn(automaticFolder());
    // --yes removes the prompt, so the refusal comes only from checking the file.
    const Run run = runTool({QStringLiteral("--restore"), file, QStringLiteral("--yes")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(snapshot(), changed);
    QCOMPARE(backupsIn(automaticFolder()), automatic); // refused before anything was saved
    // The table count shows that no temporary tables were left behind.
    QCOMPARE(tables().size(), 8);
}

void BackupRestoreTest::restoreWaitsForTheProgramToEnd() {
    makeBackup();
    changeEverything();
    const QList<QStringList> changed = snapshot();
    {
        // The program runs on the database: its session holds the database's lock.
        sql::Connection program;
        // The lock is requested before connecting, so this session holds the database's named lock
        // as the program would.
        program.setInstanceLock(true);
        program.connect();
        const Run run =
            runTool({QStringLiteral("--restore"), backupFile(), QStringLiteral("--yes")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("adatbázison fut a Tavrelo program")),
                 qPrintable(run.err));
        QCOMPARE(snapshot(), changed);
    }
    // Once the program has ended (the server lets go of its lock a moment later) the restore
    // goes through.
    QTRY_COMPARE(
        testsupport::adminValue(QStringLiteral("SELECT IS_FREE_LOCK('tavrelo:%1')").arg(kDatabase)),
        QStringLiteral("1"));
    // QTRY_COMPARE above polls until the lock is reported free, because the server releases it a
    // moment after the connection closes.
    const Run run = runTool({QStringLiteral("--restore"), backupFile(), QStringLiteral("--yes")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // The data differs from the changed state, so the restore ran this time.
    QVERIFY(snapshot() != changed);
}

void BackupRestoreTest::restoreCutOffHalfwayLeavesTheDataAsItWas() {
    // Enough prescriptions that loading takes a while.
    testsupport::adminExec(QStringLiteral(
        "INSERT INTO dij (dKod,dBerlokod,dHkod,dEv,dFt) SELECT seq, 1, seq % 3 + 1, '2010', "
        "seq / 7 FROM seq_3_to_300000"));
    {
        // An in-process backup using the same environment settings. The scope ends the job before
        // the data is changed.
        backup::BackupJob job(sql::Settings::fromEnvironment(), backupFile());
        QCOMPARE(backup::runToEnd(job), backup::Job::Outcome::Done);
    }
    changeEverything();
    const QList<QStringList> changed = snapshot();

    sql::Connection program;
    program.setInstanceLock(true);
    // The restore runs inside this session, which holds the instance lock, unlike the tool run in
    // the previous test.
    program.connect();
    backup::CheckJob check(backupFile());
    QCOMPARE(backup::runToEnd(check), backup::Job::Outcome::Done);
    // The 299998 generated rows plus the 2 fixture rows.
    QCOMPARE(check.summary().rowsOf(QStringLiteral("dij")), 299998 + 2);

    // The last argument is where the state before the restore is saved.
    backup::RestoreJob restore(program, backupFile(), check.summary(),
                               m_dir.filePath(QStringLiteral("elotte.sql.gz")));
    QString loadedWhenKilled;
    connect(&restore, &backup::Job::progressed, this, [&] {
        // Acts only once (after that loadedWhenKilled is no longer null), only once a loading
        // process exists, and only past 60 percent.
        if (!loadedWhenKilled.isNull() || restore.loaderProcessId() == 0 || restore.percent() < 60)
            return;
        // The loading client is killed while it is loading.
        loadedWhenKilled = testsupport::adminValue(
            QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                           "DATABASE() AND TABLE_NAME LIKE 'restore\\_new\\_%'"));
        ::kill(pid_t(restore.loaderProcessId()), SIGKILL);
    });
    QCOMPARE(backup::runToEnd(restore), backup::Job::Outcome::Failed);
    QVERIFY2(loadedWhenKilled.toInt() > 0, qPrintable(loadedWhenKilled));
    QVERIFY2(restore.message().contains(QStringLiteral("megszakadt")),
             qPrintable(restore.message()));
    QVERIFY(restore.message().contains(QStringLiteral("Az adatok nem változtak.")));
    // The live tables still hold the changed data, and only the eight tables remain, so the
    // restore_new_ tables were removed.
    QCOMPARE(snapshot(), changed);
    QCOMPARE(tables().size(), 8);
    // The same file restores in full afterwards.
    backup::RestoreJob again(program, backupFile(), check.summary(),
                             m_dir.filePath(QStringLiteral("elotte2.sql.gz")));
    QCOMPARE(backup::runToEnd(again), backup::Job::Outcome::Done);
    // All 300000 dij rows and the fixture's berlo row are back.
    QCOMPARE(testsupport::adminValue(QStringLiteral("SELECT COUNT(*) FROM dij")),
             QStringLiteral("300000"));
    QCOMPARE(testsupport::adminValue(QStringLiteral("SELECT COUNT(*) FROM berlo")),
             QStringLiteral("1"));
    QCOMPARE(tables().size(), 8);
}

void BackupRestoreTest::backupThatCannotConnectLeavesNoFile() {
    QFile::remove(backupFile());
    const Run run =
        runTool({QStringLiteral("--backup"), backupFile(), QStringLiteral("--host"),
                 QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QStringLiteral("1")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("Az adatmentés nem sikerült: A mariadb-dump "
                                               "hibával állt le")),
             qPrintable(run.err));
    QVERIFY(!QFile::exists(backupFile()));
    // No file starting with the target's name remains, not even a partly written one.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("mentes*")}, QDir::Files), QStringList());
}

void BackupRestoreTest::passwordOnlyInTheOptionFile() {
    // The password holds a quote, a backslash, a #, a space, an apostrophe and an accented letter.
    // The SQL literal below doubles the backslash and the apostrophe to give the server the same
    // text.
    const QString password = QStringLiteral("pa\"ss\\wo#rd 'ő");
    testsupport::adminExec(QStringLiteral(
        "CREATE OR REPLACE USER 't_backup_pw'@'127.0.0.1' IDENTIFIED BY "
        "'pa\"ss\\\\wo#rd ''ő'; GRANT ALL ON t_backup.* TO 't_backup_pw'@'127.0.0.1'"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVRELO_DB_USER"), QStringLiteral("t_backup_pw"));
    environment.insert(QStringLiteral("TAVRELO_DB_PASSWORD"), password);
    // The user and password reach the tool only through these environment variables.
    const Run run = runTool({QStringLiteral("--backup"), backupFile()}, {}, environment);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Neither output stream may contain the password.
    QVERIFY(!(run.out + run.err).contains(password));
    environment.insert(QStringLiteral("TAVRELO_DB_PASSWORD"), QStringLiteral("rossz"));
    // A wrong password must fail with the server's "Access denied" text on stderr.
    const Run wrong = runTool({QStringLiteral("--backup"), backupFile()}, {}, environment);
    QCOMPARE(wrong.exitCode, 1);
    QVERIFY2(wrong.err.contains(QStringLiteral("Access denied")), qPrintable(wrong.err));
    // Removes the user so that later runs start without it.
    testsupport::adminExec(QStringLiteral("DROP USER 't_backup_pw'@'127.0.0.1'"));
}

// Runs the test object without a GUI application.
QTEST_GUILESS_MAIN(BackupRestoreTest)
#include "tst_backup_restore.moc"

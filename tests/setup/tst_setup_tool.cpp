// The tavrelo-setup program as the operator runs it: output, exit codes, re-runs.
#include "testsupport/TestDatabase.h"

#include <QProcess>
#include <QtTest>

namespace {
// The database every run here names with --database; initTestCase drops it, so the first run must
// create it from nothing.
const QString database = QStringLiteral("t_setup_tool");

// What one finished run left behind: its exit status and both output streams, decoded as UTF-8.
struct Run {
    int exitCode;
    QString out;
    QString err;
};

// Starts the binary at TAVRELO_SETUP_EXE and waits up to 60 seconds. A run that does not end
// aborts the whole test program through qFatal, not just the current test. Both streams are read
// only after the process has ended.
Run runTool(const QStringList& arguments,
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(TAVRELO_SETUP_EXE), arguments);
    if (!tool.waitForFinished(60000))
        qFatal("tavrelo-setup did not finish");
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

// The test server's administrator, as the scripts pass it.
QStringList adminArguments() {
    // The socket and user come from testsupport::adminLogin(), so the tool reaches the same server
    // the fixture SQL uses. Element 1 of the list is the socket path, which neverPrintsThePassword
    // overwrites.
    const setup::AdminLogin admin = testsupport::adminLogin();
    return {QStringLiteral("--socket"),   admin.socket, QStringLiteral("--admin-user"), admin.user,
            QStringLiteral("--database"), database};
}
} // namespace

class SetupToolTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void createsOnceThenFindsEverythingAndKeepsRows();
    void neverPrintsThePassword();
    void failures_data();
    void failures();
    void helpIsHungarian();
};

void SetupToolTest::initTestCase() {
    // Start from nothing: the tool itself must create the database.
    testsupport::useFreshDatabase(database);
    // useFreshDatabase runs first because it sets TAVRELO_DB_NAME for the later adminExec and
    // adminValue calls. The DROP then removes the database it made.
    const setup::AdminConnection admin(testsupport::adminLogin());
    admin.exec(QStringLiteral("DROP DATABASE t_setup_tool"));
}

void SetupToolTest::createsOnceThenFindsEverythingAndKeepsRows() {
    // The first run must report creating the database and the tables, the lot table with its three
    // indexes among them.
    const Run first = runTool(adminArguments());
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    QVERIFY(first.out.contains(QStringLiteral("Létrehozva: adatbázis t_setup_tool")));
    QVERIFY(first.out.contains(QStringLiteral("Létrehozva: tábla hrsz (3 index)")));
    QVERIFY(first.out.contains(QStringLiteral("Létrehozva: tábla egyenleg")));

    // A row inserted between the two runs shows whether the second run leaves existing data alone.
    testsupport::adminExec(
        QStringLiteral("INSERT INTO kifiz (kKod, kNevKod, kDatum, kKiFt, kBizszam) "
                       "VALUES (1, 1, '2009-05-04', 12345, 1)"));
    const Run second = runTool(adminArguments());
    QCOMPARE(second.exitCode, 0);
    QVERIFY2(second.out.contains(QStringLiteral("nem kellett semmit létrehozni")),
             qPrintable(second.out));
    // No "Létrehozva" line at all on the second run means every object was found.
    QVERIFY(!second.out.contains(QStringLiteral("Létrehozva")));
    // The row comes back with the same date and amount, so no table was recreated.
    QCOMPARE(
        testsupport::adminValue(QStringLiteral("SELECT CONCAT(kDatum, ' ', kKiFt) FROM kifiz")),
        QStringLiteral("2009-05-04 12345"));
}

void SetupToolTest::neverPrintsThePassword() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The secret reaches the tool only through the environment variable that --admin-password-env
    // names, never on the command line.
    environment.insert(QStringLiteral("TAVRELO_TEST_ADMIN_SECRET"), QStringLiteral("Titok-987"));
    // A socket administrator logs in whatever the password; a wrong one must not show either.
    const QStringList withPassword =
        adminArguments() + QStringList{"--admin-password-env", "TAVRELO_TEST_ADMIN_SECRET"};
    QStringList unreachable = withPassword;
    // Replacing element 1, the value after "--socket", makes the connection fail, so the error
    // path is searched for the secret too.
    unreachable[1] = QStringLiteral("/nonexistent/mysqld.sock");
    for (const QStringList& arguments : {withPassword, unreachable}) {
        const Run run = runTool(arguments, environment);
        // Standard output and standard error are joined, so the secret may appear in neither.
        QVERIFY(!(run.out + run.err).contains(QStringLiteral("Titok-987")));
    }
}

void SetupToolTest::failures_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // The name carries a backtick and a DROP statement. Exit code 2 with the name message shows it
    // was refused before any connection.
    QTest::newRow("bad name refused before connecting")
        << QStringList{"--database", "x`; DROP DATABASE t_setup_tool; --"} << 2
        << "Érvénytelen név";
    QTest::newRow("unknown option") << QStringList{"--password=x"} << 2 << "Ismeretlen kapcsoló";
    // Exit code 1 marks a failed connection, apart from the 2 given for a bad command line.
    QTest::newRow("no server on the socket")
        << QStringList{"--socket", "/nonexistent/mysqld.sock", "--database", "t_nowhere"} << 1
        << "Nem sikerült kapcsolódni";
}

void SetupToolTest::failures() {
    QFETCH(QStringList, arguments);
    const Run run = runTool(arguments);
    QTEST(run.exitCode, "exitCode");
    QFETCH(QString, message);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // Test functions run in declaration order, so t_setup_tool here is the one the first test
    // created. Its table count must still be eight after every failing case.
    QVERIFY(testsupport::adminQuery(QStringLiteral("SHOW TABLES")).size() == 8);
}

void SetupToolTest::helpIsHungarian() {
    // --help needs no server, exits 0, and must name every option listed below.
    const Run run = runTool({QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.startsWith(QStringLiteral("Használat: tavrelo-setup")));
    for (const char* option : {"--database", "--user", "--admin-user", "--admin-password-env",
                               "--socket", "--host", "--port", "--backup", "--restore", "--yes"})
        QVERIFY2(run.out.contains(QLatin1String(option)), option);
}

QTEST_GUILESS_MAIN(SetupToolTest)
#include "tst_setup_tool.moc"

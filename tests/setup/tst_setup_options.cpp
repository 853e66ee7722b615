// Names the set-up tool accepts, and how its command line and the settings choose the connection.
#include "schema/Error.h"
#include "schema/Identifier.h"
#include "tool/Options.h"

#include <QtTest>

class SetupOptionsTest : public QObject {
    Q_OBJECT

private slots:
    void identifiers_data();
    void identifiers();
    void grantPatternEscapesUnderscore();
    void connection_data();
    void connection();
    void refused_data();
    void refused();
    void passwordComesFromTheNamedVariable();
    void backupAndRestoreConnectAsTheProgram();
};

// The rows probe the 64-character limit, empty and digits-only names, statement separators, quote
// characters, spaces, hyphens, a non-ASCII letter and the % wildcard.
void SetupOptionsTest::identifiers_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("register") << "merovan" << true;
    QTest::newRow("underscore and digits") << "t_setup_2" << true;
    QTest::newRow("leading digit") << "9lives" << true;
    QTest::newRow("64 characters") << QString(64, QLatin1Char('a')) << true;
    QTest::newRow("65 characters") << QString(65, QLatin1Char('a')) << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("digits only") << "123" << false;
    QTest::newRow("statement separator") << "a;DROP DATABASE merovan" << false;
    QTest::newRow("backtick") << "a`b" << false;
    QTest::newRow("quote") << "a'b" << false;
    QTest::newRow("space") << "a b" << false;
    QTest::newRow("hyphen") << "a-b" << false;
    QTest::newRow("accented letter") << QStringLiteral("tulajdonosé") << false;
    QTest::newRow("wildcard") << "merovan%" << false;
}

// isValidIdentifier and quotedIdentifier must agree: a valid name comes back wrapped in backticks
// unchanged, an invalid one makes quotedIdentifier throw setup::Error rather than quote it.
void SetupOptionsTest::identifiers() {
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(setup::isValidIdentifier(name), valid);
    if (valid)
        QCOMPARE(setup::quotedIdentifier(name), QLatin1Char('`') + name + QLatin1Char('`'));
    else
        QVERIFY_THROWS_EXCEPTION(setup::Error, setup::quotedIdentifier(name));
}

// In a database name given to GRANT, _ is a wildcard for any one character, so each one is
// escaped: t_a_b becomes `t\_a\_b`; a name without _ is only quoted.
void SetupOptionsTest::grantPatternEscapesUnderscore() {
    QCOMPARE(setup::grantDatabasePattern(QStringLiteral("t_a_b")), QStringLiteral("`t\\_a\\_b`"));
    QCOMPARE(setup::grantDatabasePattern(QStringLiteral("merovan")), QStringLiteral("`merovan`"));
}

void SetupOptionsTest::connection_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("settingsSocket");
    QTest::addColumn<unsigned>("settingsPort");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("appUser");
    QTest::addColumn<QString>("admin"); // AdminLogin::describe() without the socket default text
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("socket");

    const QString none;
    QTest::newRow("register defaults: local socket as root")
        << QStringList{} << none << 3306u << "merovan"
        << "merovan"
        << "root" << none << none;
    QTest::newRow("socket option")
        << QStringList{"--socket", "/tmp/s.sock"} << none << 3306u << "merovan"
        << "merovan"
        << "root" << none << "/tmp/s.sock";
    QTest::newRow("inline values")
        << QStringList{"--database=t_x", "--user=app", "--admin-user=boss"} << none << 3306u
        << "t_x"
        << "app"
        << "boss" << none << none;
    QTest::newRow("host option uses TCP")
        << QStringList{"--host", "db.local", "--port", "3310"} << none << 3306u << "merovan"
        << "merovan"
        << "root"
        << "db.local" << none;
    QTest::newRow("settings socket") << QStringList{} << "/run/x.sock" << 3306u << "merovan"
                                     << "merovan"
                                     << "root" << none << "/run/x.sock";
    QTest::newRow("settings port other than the register's: TCP")
        << QStringList{} << none << 3407u << "merovan"
        << "merovan"
        << "root"
        << "127.0.0.1" << none;
    QTest::newRow("socket option wins over settings port")
        << QStringList{"--socket", "/s"} << none << 3407u << "merovan"
        << "merovan"
        << "root" << none << "/s";
}

// Only the socket and the port of the settings are filled; the administrator's password must stay
// empty because no option names a variable to read it from.
void SetupOptionsTest::connection() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, settingsSocket);
    QFETCH(unsigned, settingsPort);
    sql::Settings settings;
    settings.socket = settingsSocket;
    settings.port = settingsPort;

    const setup::ToolOptions options = setup::parseOptions(arguments, settings);
    QTEST(options.database, "database");
    QTEST(options.appUser, "appUser");
    QTEST(options.admin.user, "admin");
    QTEST(options.admin.host, "host");
    QTEST(options.admin.socket, "socket");
    QVERIFY(options.admin.password.isEmpty());
}

// The message column is a piece the error text must contain, mostly the offending value or option,
// e.g. "70000", which is above the largest port number 65535; two rows expect Hungarian words of
// the tool's messages.
void SetupOptionsTest::refused_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("bad database name") << QStringList{"--database", "a;b"} << "a;b";
    QTest::newRow("bad user name") << QStringList{"--user", "x'@'%"} << "x'@'%";
    QTest::newRow("missing value") << QStringList{"--database"} << "--database";
    QTest::newRow("bad port") << QStringList{"--port", "70000"} << "70000";
    QTest::newRow("socket with host") << QStringList{"--socket", "/s", "--host", "h"} << "--socket";
    QTest::newRow("unknown option") << QStringList{"--password", "x"} << "--password";
    QTest::newRow("backup and restore at once")
        << QStringList{"--backup", "a.sql.gz", "--restore", "b.sql.gz"} << "csak egy";
    QTest::newRow("backup without a file") << QStringList{"--backup", ""} << "fájlnév";
    QTest::newRow("backup as administrator")
        << QStringList{"--backup", "a.sql.gz", "--admin-user", "root"} << "--admin-user";
    QTest::newRow("yes without restore") << QStringList{"--yes"} << "--yes";
    QTest::newRow("unset password variable")
        << QStringList{"--admin-password-env", "TAVRELO_TEST_UNSET_VARIABLE"}
        << "TAVRELO_TEST_UNSET_VARIABLE";
}

// Every row must end in setup::Error; QFAIL is reached only when parseOptions accepts the
// arguments.
void SetupOptionsTest::refused() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    try {
        setup::parseOptions(arguments, sql::Settings{});
        QFAIL("accepted");
    } catch (const setup::Error& e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
}

// The variable is set in this process before parsing, since the option names a variable and not
// the password. describe() must not show the password, so a connection's description can be
// logged.
void SetupOptionsTest::passwordComesFromTheNamedVariable() {
    qputenv("TAVRELO_TEST_ADMIN_SECRET", "titok 123");
    const setup::ToolOptions options =
        setup::parseOptions({"--admin-password-env", "TAVRELO_TEST_ADMIN_SECRET"}, sql::Settings{});
    QCOMPARE(options.admin.password, QStringLiteral("titok 123"));
    QVERIFY(!options.admin.describe().contains(QStringLiteral("titok")));
}

void SetupOptionsTest::backupAndRestoreConnectAsTheProgram() {
    sql::Settings settings;
    settings.password = QStringLiteral("titok");
    settings.socket = QStringLiteral("/run/program.sock");
    setup::ToolOptions options = setup::parseOptions({"--backup", "m.sql.gz"}, settings);
    QCOMPARE(options.action, setup::ToolOptions::Action::Backup);
    QCOMPARE(options.file, QStringLiteral("m.sql.gz"));
    QCOMPARE(options.connection.socket, QStringLiteral("/run/program.sock"));
    QCOMPARE(options.connection.user, QStringLiteral("merovan"));
    QCOMPARE(options.connection.password, QStringLiteral("titok"));

    options = setup::parseOptions(
        {"--restore=m.sql.gz", "--yes", "--database", "t_x", "--user", "app", "--port", "3410"},
        settings);
    QCOMPARE(options.action, setup::ToolOptions::Action::Restore);
    QVERIFY(options.assumeYes);
    QCOMPARE(options.connection.database, QStringLiteral("t_x"));
    QCOMPARE(options.connection.user, QStringLiteral("app"));
    QCOMPARE(options.connection.socket, QString()); // TCP to the register's host
    QCOMPARE(options.connection.host, QStringLiteral("127.0.0.1"));
    QCOMPARE(options.connection.port, 3410u);
}

QTEST_GUILESS_MAIN(SetupOptionsTest)
#include "tst_setup_options.moc"

/*
 * Reaches the test server as administrator. adminLogin reads the socket and user from the
 * environment, and each other helper opens its own AdminConnection with it, so every call is a
 * separate session. The query helpers switch to the database in sql::Settings::fromEnvironment(),
 * which useFreshDatabase points at the database it creates, so a test program calls
 * useFreshDatabase first.
 */
#include "TestDatabase.h"

#include "schema/Error.h"
#include "schema/Identifier.h"
#include "schema/Schema.h"
#include "sql/Settings.h"

#include "OsUser.h"

#include <QtGlobal>

namespace testsupport {

setup::AdminLogin adminLogin() {
    setup::AdminLogin login;
    // TAVRELO_TEST_ADMIN_SOCKET takes precedence, and TAVRELO_DB_SOCKET is used only when it is
    // empty.
    login.socket = qEnvironmentVariable("TAVRELO_TEST_ADMIN_SOCKET");
    if (login.socket.isEmpty())
        login.socket = qEnvironmentVariable("TAVRELO_DB_SOCKET");
    if (login.socket.isEmpty())
        throw setup::Error(QStringLiteral(
            "No test server: set TAVRELO_TEST_ADMIN_SOCKET (scripts/test does) to its socket."));
    login.user = qEnvironmentVariable("TAVRELO_TEST_ADMIN_USER", osUserName());
    return login;
}

void useFreshDatabase(const QString& name) {
    const setup::AdminConnection admin(adminLogin());
    // The name is quoted as an identifier before it goes into the DROP statement.
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(setup::quotedIdentifier(name)));
    setup::createSchema(admin, name, sql::Settings::fromEnvironment().user);
    qputenv("TAVRELO_DB_NAME", name.toUtf8());
}

void adminExec(const QString& sql) {
    const setup::AdminConnection admin(adminLogin());
    admin.useDatabase(sql::Settings::fromEnvironment().database);
    admin.exec(sql);
}

QList<QStringList> adminQuery(const QString& sql) {
    const setup::AdminConnection admin(adminLogin());
    admin.useDatabase(sql::Settings::fromEnvironment().database);
    return admin.query(sql);
}

QString adminValue(const QString& sql) {
    const QList<QStringList> rows = adminQuery(sql);
    // No row, or a first row without columns, both give a null QString.
    return rows.isEmpty() || rows.first().isEmpty() ? QString() : rows.first().first();
}

QString openTransactions() {
    // The PROCESSLIST join keeps only sessions whose current database equals DATABASE(), which
    // adminQuery has switched to the test program's database.
    return adminValue(
        QStringLiteral("SELECT COUNT(*) FROM information_schema.innodb_trx t "
                       "JOIN information_schema.PROCESSLIST p ON p.ID = t.trx_mysql_thread_id "
                       "WHERE p.DB = DATABASE()"));
}

} // namespace testsupport

// A server that goes away and comes back: statements fail with the server's error meanwhile, and
// the next statement after it is back connects again by itself.
#include "schema/AdminConnection.h"
#include "schema/Schema.h"
#include "sql/Connection.h"
#include "sql/Error.h"
#include "sql/Query.h"
#include "testsupport/PrivateServer.h"

#include <QtTest>
#include <errmsg.h>
#include <memory>

namespace {

const QString kDatabase = QStringLiteral("t_platform_sql_reconnect");

// The client library's codes for a connection that was lost or could not be made.
bool isConnectionError(unsigned code) {
    return code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST || code == CR_CONN_HOST_ERROR ||
           code == CR_CONNECTION_ERROR || code == CR_SERVER_LOST_EXTENDED;
}

} // namespace

class SqlReconnectTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void statementsFailWhileTheServerIsDownAndWorkAfter_data();
    void statementsFailWhileTheServerIsDownAndWorkAfter();
    void firstStatementConnects();

private:
    void countLots(sql::Query& slot, bool withParameter);

    std::unique_ptr<testsupport::PrivateServer> m_server;
};

void SqlReconnectTest::initTestCase() {
    m_server = std::make_unique<testsupport::PrivateServer>();
    const setup::AdminConnection admin(m_server->adminLogin());
    setup::createSchema(admin, kDatabase, sql::Settings().user);
    admin.useDatabase(kDatabase);
    admin.exec(QStringLiteral("INSERT INTO hrsz (tKod, tHRSZ) VALUES (1, '1/1'), (2, '2/1')"));
}

void SqlReconnectTest::cleanupTestCase() {
    m_server.reset();
}

void SqlReconnectTest::countLots(sql::Query& slot, bool withParameter) {
    if (withParameter) {
        slot.setSql({QStringLiteral("SELECT COUNT(*) AS n FROM hrsz WHERE tKod > :p1")});
        slot.setParamText(QStringLiteral("p1"), QStringLiteral("0"));
    } else {
        slot.setSql({QStringLiteral("SELECT COUNT(*) AS n FROM hrsz")});
    }
    slot.open();
}

void SqlReconnectTest::statementsFailWhileTheServerIsDownAndWorkAfter_data() {
    QTest::addColumn<bool>("withParameter");
    QTest::newRow("plain statement") << false;
    QTest::newRow("prepared statement") << true;
}

void SqlReconnectTest::statementsFailWhileTheServerIsDownAndWorkAfter() {
    QFETCH(bool, withParameter);
    sql::Connection connection(m_server->settings(kDatabase));
    sql::Query slot(connection, QStringLiteral("ZQ10"));
    connection.connect();
    countLots(slot, withParameter);
    QCOMPARE(slot.fieldByName(QStringLiteral("n")).asInteger(), 2);

    m_server->stop();
    // The open connection is gone: the same read fails with the client library's error.
    try {
        countLots(slot, withParameter);
        QFAIL("a statement ran without a server");
    } catch (const sql::Error& e) {
        QVERIFY2(isConnectionError(e.code()), qPrintable(QString::number(e.code())));
        QVERIFY(!e.message().isEmpty());
    }
    // The next one tries to connect and fails with the connection's error.
    try {
        countLots(slot, withParameter);
        QFAIL("a statement ran without a server");
    } catch (const sql::Error& e) {
        QVERIFY2(isConnectionError(e.code()), qPrintable(QString::number(e.code())));
        QVERIFY2(e.message().contains(QLatin1String("127.0.0.1")), qPrintable(e.message()));
    }
    QVERIFY(!connection.connected());

    m_server->start();
    countLots(slot, withParameter);
    QVERIFY(connection.connected());
    QCOMPARE(slot.fieldByName(QStringLiteral("n")).asInteger(), 2);
    // Both kinds of statement work on the new connection.
    countLots(slot, !withParameter);
    QCOMPARE(slot.fieldByName(QStringLiteral("n")).asInteger(), 2);

    // The session is strict again: a value too long is refused, not cut.
    slot.setSql({QStringLiteral("INSERT INTO hrsz (tKod, tHRSZ) VALUES (3, REPEAT('x', 41))")});
    QVERIFY_THROWS_EXCEPTION(sql::Error, slot.execSql());
}

void SqlReconnectTest::firstStatementConnects() {
    sql::Connection connection(m_server->settings(kDatabase));
    sql::Query slot(connection, QStringLiteral("ZQ10"));
    QVERIFY(!connection.connected());
    countLots(slot, true);
    QVERIFY(connection.connected());
    QCOMPARE(slot.fieldByName(QStringLiteral("n")).asInteger(), 2);
}

QTEST_GUILESS_MAIN(SqlReconnectTest)
#include "tst_sql_reconnect.moc"

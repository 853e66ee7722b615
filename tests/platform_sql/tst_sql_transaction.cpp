// Transactions on a server of the test's own: a guard rolls back unless committed, a connection
// lost inside a transaction fails the rest of it (never reconnects halfway), two saves never take
// the same number, a hung server fails a statement after the timeout, and one program per database.
#include "schema/AdminConnection.h"
#include "schema/Schema.h"
#include "sql/Connection.h"
#include "sql/Error.h"
#include "sql/Query.h"
#include "sql/Transaction.h"
#include "testsupport/PrivateServer.h"

#include <QElapsedTimer>
#include <QtTest>
#include <memory>
#include <thread>

namespace {

const QString kDatabase = QStringLiteral("t_platform_sql_transaction");

} // namespace

class SqlTransactionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void guardRollsBackUnlessCommitted();
    void serverLostBetweenTwoStatementsLeavesNothing();
    void racingSavesTakeDifferentNumbers();
    void hungServerFailsAfterTimeout();
    void secondProgramOnTheSameDatabaseIsRefused();

private:
    sql::Settings settings() const { return m_server->settings(kDatabase); }
    QString adminValue(const QString& sql) const;
    // A payment as the voucher records it: the next voucher number read locked, then the row.
    static void recordPayment(sql::Connection& connection, const std::function<void()>& between);

    std::unique_ptr<testsupport::PrivateServer> m_server;
};

void SqlTransactionTest::initTestCase() {
    m_server = std::make_unique<testsupport::PrivateServer>();
    const setup::AdminConnection admin(m_server->adminLogin());
    setup::createSchema(admin, kDatabase, sql::Settings().user);
}

void SqlTransactionTest::init() {
    if (!m_server->isRunning())
        m_server->start();
    const setup::AdminConnection admin(m_server->adminLogin());
    admin.useDatabase(kDatabase);
    admin.exec(QStringLiteral("DELETE FROM kifiz"));
    admin.exec(QStringLiteral("DELETE FROM egyenleg"));
}

void SqlTransactionTest::cleanupTestCase() {
    m_server.reset();
}

QString SqlTransactionTest::adminValue(const QString& sql) const {
    const setup::AdminConnection admin(m_server->adminLogin());
    admin.useDatabase(kDatabase);
    const QList<QStringList> rows = admin.query(sql);
    return rows.isEmpty() || rows.first().isEmpty() ? QString() : rows.first().first();
}

void SqlTransactionTest::recordPayment(sql::Connection& connection,
                                       const std::function<void()>& between) {
    sql::Query slot(connection, QStringLiteral("ZQ71"));
    sql::Transaction transaction(connection, QStringLiteral("kifiz"));
    slot.setSql({QStringLiteral("SELECT MAX(kBizszam) AS n FROM kifiz FOR UPDATE")});
    slot.open();
    const qint64 number = slot.fieldByName(QStringLiteral("n")).asInteger() + 1;
    if (between)
        between();
    slot.setSql({QStringLiteral("INSERT INTO kifiz (kKod, kNevKod, kKiFt, kBizszam) "
                                "VALUES (:p1, 7, 1500, :p1)")});
    slot.setParamInteger(QStringLiteral("p1"), number);
    slot.execSql();
    slot.setSql({QStringLiteral("DELETE FROM egyenleg")});
    slot.execSql();
    transaction.commit();
}

void SqlTransactionTest::guardRollsBackUnlessCommitted() {
    sql::Connection connection(settings());
    sql::Query slot(connection, QStringLiteral("ZQ10"));
    {
        sql::Transaction transaction(connection);
        QVERIFY(connection.inTransaction());
        slot.setSql({QStringLiteral("INSERT INTO kifiz (kKod, kKiFt) VALUES (1, 100)")});
        slot.execSql();
        // Leaving the scope without a commit, as an exception would.
    }
    QVERIFY(!connection.inTransaction());
    QCOMPARE(adminValue(QStringLiteral("SELECT COUNT(*) FROM kifiz")), QStringLiteral("0"));
    {
        sql::Transaction transaction(connection);
        slot.execSql();
        transaction.commit();
    }
    QCOMPARE(adminValue(QStringLiteral("SELECT COUNT(*) FROM kifiz")), QStringLiteral("1"));
    // A transaction cannot be opened inside another: it would commit the first one silently.
    sql::Transaction outer(connection);
    QVERIFY_THROWS_EXCEPTION(sql::Error, sql::Transaction inner(connection));
}

// The server goes down after the first of two writes and comes back: the second write and the
// commit fail instead of running on a new connection, and nothing of the save is stored.
void SqlTransactionTest::serverLostBetweenTwoStatementsLeavesNothing() {
    sql::Connection connection(settings());
    sql::Query slot(connection, QStringLiteral("ZQ70"));
    slot.setSql({QStringLiteral("INSERT INTO egyenleg (ejNevkod) VALUES (7)")});
    slot.execSql();
    try {
        recordPayment(connection, [this] {
            m_server->stop();
            m_server->start();
        });
        QFAIL("a save went on after its connection was lost");
    } catch (const sql::Error&) {
    }
    QVERIFY(!connection.inTransaction());
    QCOMPARE(adminValue(QStringLiteral("SELECT COUNT(*) FROM kifiz")), QStringLiteral("0"));
    QCOMPARE(adminValue(QStringLiteral("SELECT COUNT(*) FROM egyenleg")), QStringLiteral("1"));

    // Inside a transaction every later statement fails too, and then the guard ends it.
    {
        sql::Transaction transaction(connection);
        slot.setSql({QStringLiteral("INSERT INTO kifiz (kKod) VALUES (1)")});
        slot.execSql();
        m_server->stop();
        m_server->start();
        QVERIFY_THROWS_EXCEPTION(sql::Error, slot.execSql());
        QVERIFY_THROWS_EXCEPTION(sql::Error, slot.execSql());
        QVERIFY(!connection.connected());
        QVERIFY_THROWS_EXCEPTION(sql::Error, transaction.commit());
    }
    QCOMPARE(adminValue(QStringLiteral("SELECT COUNT(*) FROM kifiz")), QStringLiteral("0"));
    // Outside a transaction the next statement connects again.
    slot.setSql({QStringLiteral("SELECT COUNT(*) AS n FROM kifiz")});
    slot.open();
    QCOMPARE(slot.fieldByName(QStringLiteral("n")).asInteger(), 0);
}

// The second save reads the highest number while the first holds it: it waits, and then reads
// the number the first one wrote.
void SqlTransactionTest::racingSavesTakeDifferentNumbers() {
    {
        const setup::AdminConnection admin(m_server->adminLogin());
        admin.useDatabase(kDatabase);
        admin.exec(QStringLiteral("INSERT INTO kifiz (kKod, kKiFt, kBizszam) VALUES (41, 10, 41)"));
    }
    sql::Connection first(settings());
    sql::Connection second(settings());
    first.connect();
    second.connect();
    std::thread other;
    QString otherFailure;
    recordPayment(first, [&] {
        other = std::thread([&] {
            try {
                recordPayment(second, nullptr);
            } catch (const std::exception& e) {
                otherFailure = QString::fromUtf8(e.what());
            }
        });
        QThread::msleep(300); // the other save is now waiting for the lock
    });
    other.join();
    QVERIFY2(otherFailure.isEmpty(), qPrintable(otherFailure));
    QCOMPARE(adminValue(QStringLiteral(
                 "SELECT GROUP_CONCAT(kBizszam ORDER BY kBizszam SEPARATOR ',') FROM kifiz")),
             QStringLiteral("41,42,43"));
}

void SqlTransactionTest::hungServerFailsAfterTimeout() {
    sql::Settings s = settings();
    s.timeout = 2;
    sql::Connection connection(s);
    sql::Query slot(connection, QStringLiteral("ZQ10"));
    slot.setSql({QStringLiteral("SELECT COUNT(*) AS n FROM hrsz")});
    slot.open();
    m_server->freeze();
    const std::unique_ptr<testsupport::PrivateServer, void (*)(testsupport::PrivateServer*)> thaw(
        m_server.get(), [](testsupport::PrivateServer* s) { s->thaw(); });
    QElapsedTimer waited;
    waited.start();
    QVERIFY_THROWS_EXCEPTION(sql::Error, slot.open());
    const qint64 ms = waited.elapsed();
    m_server->thaw();
    QVERIFY2(ms < 10000, qPrintable(QString::number(ms)));
    slot.open(); // and the next statement connects again
    QCOMPARE(slot.fieldByName(QStringLiteral("n")).asInteger(), 0);
}

void SqlTransactionTest::secondProgramOnTheSameDatabaseIsRefused() {
    sql::Connection running(settings());
    running.setInstanceLock(true);
    running.connect();
    sql::Connection second(settings());
    second.setInstanceLock(true);
    try {
        second.connect();
        QFAIL("a second program got the database");
    } catch (const sql::Error& e) {
        QCOMPARE(e.code(), sql::Connection::kInstanceLocked);
        QCOMPARE(e.message(), QStringLiteral("A program már fut ezen az adatbázison."));
    }
    QVERIFY(!second.connected());
    // Another database is free, and the lock goes with the program.
    sql::Settings other = settings();
    other.database = QStringLiteral("mysql");
    running.disconnect();
    second.connect();
    QVERIFY(second.connected());
}

QTEST_GUILESS_MAIN(SqlTransactionTest)
#include "tst_sql_transaction.moc"

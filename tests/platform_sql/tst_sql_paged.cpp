// Query slots read page by page in the order of a key: exactly the rows the statement returns, in
// key order, both ways, across page boundaries, with the changes of other tools seen on the next
// read.
#include "conv/Conventions.h"
#include "sql/Connection.h"
#include "sql/Error.h"
#include "sql/Query.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/TestMain.h"

#include <algorithm>
#include <limits>
#include <memory>

using testsupport::adminExec;

namespace {

// Fee rows as another tool writes them: gaps in the identifiers, empty fees, a row of no share
// (the join leaves it out), a share code written twice (its rows are met twice), owner names with
// a percent sign, quotes, Hungarian letters and NULL.
void feeRows() {
    adminExec(QStringLiteral(
        "INSERT INTO tulaj (jKod, jNeve) VALUES (1, 'Kovács Éva'), (2, '100% ''Őri'' Ödön'), "
        "(3, NULL);"
        "INSERT INTO hanyad (hKod, hNEVkod, hHa) VALUES (1, 1, 0.25), (2, 2, 2), (2, 3, 1), "
        "(3, 3, NULL), (4, 1, 1.5);"
        "INSERT INTO dij (IDd, dKod, dHkod, dEv, dFt) "
        "SELECT seq * 3, seq * 3, seq % 5, 2000 + seq % 3, IF(seq % 4 = 0, NULL, seq * 10.5) "
        "FROM seq_1_to_40"));
}

// One row as the slot shows it.
QString rowText(const sql::Dataset& rows, int row) {
    QStringList cells;
    for (int c = 0; c < rows.fieldCount(); ++c)
        cells << (rows.isNull(row, c) ? QStringLiteral("NULL") : rows.text(row, c));
    return cells.join(QLatin1Char('|'));
}

QString currentText(const sql::Dataset& rows) {
    return rowText(rows, rows.currentRow());
}

qint64 key(const sql::Dataset& rows) {
    return rows.fieldByName(QStringLiteral("IDd")).asInteger();
}

} // namespace

class SqlPagedTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        conv::installProcessWide();
        testsupport::useFreshDatabase(QStringLiteral("t_platform_sql_paged"));
        m_connection = std::make_unique<sql::Connection>();
    }
    void cleanupTestCase() {
        m_slot.reset();
        m_connection.reset();
        conv::resetToDefaults();
    }
    void init() {
        adminExec(QStringLiteral("DELETE FROM tulaj; DELETE FROM hanyad; DELETE FROM dij"));
        m_slot = std::make_unique<sql::Query>(*m_connection, QStringLiteral("ZQ60"));
    }

    // Walking forwards, then from the last row back, gives exactly the statement's rows (its
    // bound parameter, literal percent sign and closing comment kept) in key order, the rows of
    // one key never lost or doubled at a page boundary, a few pages held at most.
    void walkingGivesTheStatementsRows_data() {
        QTest::addColumn<int>("pageSize");
        for (int size : {1, 2, 3, 7, 200})
            QTest::addRow("page of %d", size) << size;
    }
    void walkingGivesTheStatementsRows() {
        QFETCH(int, pageSize);
        feeRows();
        sql::Query& q = statement();
        q.open();
        QStringList expected;
        for (int row = 0; row < q.loadedRows(); ++row)
            expected << rowText(q, row);
        QCOMPARE(expected.size(), 26); // 32 rows of a share, 8 met twice, 14 of 2001 left out
        q.close();

        statement().pageByKey(QStringLiteral("IDd"));
        q.setPageSize(pageSize);
        q.open();
        QVERIFY(q.loadedRows() <= std::max(pageSize, 2));
        QStringList forwards;
        qint64 previous = 0;
        for (q.first(); !q.eof(); q.next()) {
            QVERIFY(key(q) >= previous);
            previous = key(q);
            forwards << currentText(q);
            QVERIFY(q.loadedRows() <= (sql::Query::kWindowPages + 1) * pageSize + 1);
        }
        QStringList backwards;
        previous = std::numeric_limits<qint64>::max();
        for (q.last(); !q.bof(); q.prior()) {
            QVERIFY(key(q) <= previous);
            previous = key(q);
            backwards.prepend(currentText(q));
            QVERIFY(q.loadedRows() <= (sql::Query::kWindowPages + 1) * pageSize + 1);
        }
        QCOMPARE(q.recordCount(), expected.size());
        std::sort(expected.begin(), expected.end());
        const QStringList forwardsInOrder = forwards;
        std::sort(forwards.begin(), forwards.end());
        QCOMPARE(forwards, expected);
        std::sort(backwards.begin(), backwards.end());
        QCOMPARE(backwards, expected);
        QVERIFY(forwardsInOrder.contains(QStringLiteral("2002|21,0000|100% 'Őri' Ödön|6")));
        QVERIFY(forwardsInOrder.contains(QStringLiteral("2000|NULL|NULL|36")));
    }

    // Another tool deletes, changes and adds rows while the slot holds the first page: the pages
    // read after show the table as it is then, the page held stays as read until the slot is
    // read again, which shows every change.
    void anotherToolsChangesShowOnTheNextRead() {
        adminExec(QStringLiteral("INSERT INTO tulaj (jKod, jNeve) VALUES (1, 'Kovács Éva');"
                                 "INSERT INTO hanyad (hKod, hNEVkod) VALUES (1, 1);"
                                 "INSERT INTO dij (IDd, dHkod, dEv, dFt) "
                                 "SELECT seq, 1, '2009', seq FROM seq_1_to_9"));
        sql::Query& q = prescriptions();
        q.setPageSize(3);
        q.open();
        QCOMPARE(q.loadedRows(), 3);
        adminExec(
            QStringLiteral("DELETE FROM dij WHERE IDd IN (2, 4);"
                           "UPDATE dij SET dFt = 55 WHERE IDd = 5;"
                           "INSERT INTO dij (IDd, dHkod, dEv, dFt) VALUES (20, 1, '2010', 1)"));
        QStringList seen;
        for (q.first(); !q.eof(); q.next())
            seen << QStringLiteral("%1:%2").arg(key(q)).arg(q.fieldByName("dFt").asString());
        QCOMPARE(seen, (QStringList{"1:1,0000", "2:2,0000", "3:3,0000", "5:55,0000", "6:6,0000",
                                    "7:7,0000", "8:8,0000", "9:9,0000", "20:1,0000"}));
        q.refresh();
        QCOMPARE(q.currentRow(), 0);
        q.next();
        QCOMPARE(key(q), qint64(3));
        QCOMPARE(q.recordCount(), 8);
        q.last();
        QCOMPARE(key(q), qint64(20));
        adminExec(QStringLiteral("DELETE FROM dij"));
        q.refresh();
        QVERIFY(q.isEmpty());
        QVERIFY(q.eof() && q.bof());
        QVERIFY(!q.canFetchMore() && !q.canFetchPrior());
        QCOMPARE(q.recordCount(), 0);
    }

    // Locate searches the rows held, then reads on page by page, holding only the page it found
    // the row on; from there the reader moves both ways. A row not there leaves the current row.
    void locateReadsBeyondTheHeldPages() {
        feeRows();
        sql::Query& q = prescriptions();
        q.setPageSize(3);
        q.open();
        QVERIFY(q.locateExact(QStringLiteral("IDd"), QStringLiteral("114")));
        QCOMPARE(q.fieldByName("dEv").asString(), QStringLiteral("2002"));
        QVERIFY(q.loadedRows() <= 3);
        q.next();
        QCOMPARE(key(q), qint64(117));
        q.prior();
        q.prior();
        QCOMPARE(key(q), qint64(111)); // a row met twice, read whole before the page
        q.prior();
        QCOMPARE(key(q), qint64(111));
        q.prior();
        QVERIFY(!q.locate(QStringLiteral("jNeve"), QStringLiteral("Nincs")));
        QCOMPARE(key(q), qint64(108));
        // Case does not count, Hungarian capitals included; the first match in key order.
        q.last();
        QVERIFY(q.locate(QStringLiteral("jNeve"), QStringLiteral("100% 'ŐRI'")));
        QCOMPARE(key(q), qint64(6));
        q.first();
        QCOMPARE(key(q), qint64(3));
    }

    // The page's own parameter name is the slot's: a statement using it is refused before it
    // runs; a closed slot holds nothing and reads nothing.
    void theKeysParameterNameIsRefused() {
        sql::Query& q = *m_slot;
        q.setSql({QStringLiteral("SELECT IDd FROM dij WHERE IDd > :pageKey")});
        q.setParamInteger(QStringLiteral("pageKey"), 0);
        q.pageByKey(QStringLiteral("IDd"));
        QVERIFY_THROWS_EXCEPTION(sql::Error, q.open());
        QVERIFY(!q.active());
        q.close();
        QVERIFY(!q.canFetchMore() && !q.canFetchPrior());
        QCOMPARE(q.recordCount(), 0);
    }

private:
    // The statement of the tests: a join with a bound year, a literal percent sign and a comment
    // on its last line.
    sql::Query& statement() {
        sql::Query& q = *m_slot;
        q.close();
        q.setSql({QStringLiteral("SELECT dEv, dFt, jNeve, dij.IDd AS IDd"),
                  QStringLiteral("FROM dij"),
                  QStringLiteral("JOIN hanyad ON dij.dHkod = hanyad.hKod"),
                  QStringLiteral("JOIN tulaj ON hanyad.hNEVkod = tulaj.jKod"),
                  QStringLiteral("WHERE dEv <> :p1 AND CONCAT(dEv, '%') LIKE '2%' -- not 2001")});
        q.setParamText(QStringLiteral("p1"), QStringLiteral("2001"));
        return q;
    }
    // Every year, paged by the fee row's identifier.
    sql::Query& prescriptions() {
        sql::Query& q = *m_slot;
        q.close();
        q.setSql({QStringLiteral("SELECT dEv, dFt, jNeve, dij.IDd AS IDd"),
                  QStringLiteral("FROM dij"),
                  QStringLiteral("JOIN hanyad ON dij.dHkod = hanyad.hKod"),
                  QStringLiteral("JOIN tulaj ON hanyad.hNEVkod = tulaj.jKod")});
        q.pageByKey(QStringLiteral("IDd"));
        return q;
    }

    std::unique_ptr<sql::Connection> m_connection;
    std::unique_ptr<sql::Query> m_slot;
};

TAVRELO_TEST_MAIN(SqlPagedTest)

#include "tst_sql_paged.moc"

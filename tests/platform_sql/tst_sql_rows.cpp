// Rows of query slots and table components: the current row, locate, refresh, paged tables and
// the data sources grids show them through.
#include "conv/Conventions.h"
#include "sql/Connection.h"
#include "sql/DataSource.h"
#include "sql/Error.h"
#include "sql/Query.h"
#include "sql/Table.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/TestMain.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <memory>

// Tests of one shared query slot, ZQ30 on a single connection, and of table components over hrsz;
// initTestCase writes eight owners once (codes 1 to 7 and 10), and init closes the slot, clears
// its text and deletes owners above 10, so each test starts from a closed slot and the same eight
// rows.
class SqlRowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void openIsOnTheFirstRow();
    void emptyResultIsAtEndAtOnce();
    void walkingTheRows();
    void locate_data();
    void locate();
    void locateNamesAFieldThatIsNotThere();
    void refreshRightAfterOpenShowsTheSameRows();
    void refreshReadsTheRowsAgain();
    void largeResultKeepsEveryCell();
    void executeLeavesTheSlotClosed();
    void dataSourcesOfOneSlotShowTheSameRows();

    void tableReadsAPageAtATime_data();
    void tableReadsAPageAtATime();
    void tableLocateReadsOnUntilFound();
    void tableGridFetchesWhatItShows();
    void closedTableHasNoRows();

private:
    // Every query test uses this one slot, so a test that leaves it open or positioned is undone
    // only by init.
    sql::Query& slot() { return *m_slot; }
    void openOwners();
    void fillLots(int count);
    // Changes the tables as another client would.
    void fixture(const QString& sql) { testsupport::adminExec(sql); }

    std::unique_ptr<sql::Connection> m_connection;
    std::unique_ptr<sql::Query> m_slot;
};

// Fills hrsz with lots coded 1 ... count (row identifiers in the same order).
void SqlRowsTest::fillLots(int count) {
    // The delete runs first, so a count of 0 leaves hrsz empty without running the insert;
    // otherwise lot n gets tHRSZ "n/1" and tHA n / 4, for example lot 6 gets 1.5.
    fixture(QStringLiteral("DELETE FROM hrsz"));
    if (count > 0)
        fixture(QStringLiteral("INSERT INTO hrsz (tKod, tHRSZ, tHA) "
                               "SELECT seq, CONCAT(seq, '/1'), seq / 4 FROM seq_1_to_%1")
                    .arg(count));
}

void SqlRowsTest::initTestCase() {
    conv::installProcessWide();
    testsupport::useFreshDatabase(QStringLiteral("t_platform_sql_rows"));
    m_connection = std::make_unique<sql::Connection>();
    m_slot = std::make_unique<sql::Query>(*m_connection, QStringLiteral("ZQ30"));
    // The names are chosen for locate: an accented 'Ács', 'Kovács' in two cases, 'Őri' against
    // 'Öreg' for ő and ö, a NULL and an empty jHelyseg, and no owners 8 or 9 before 10.
    fixture(QStringLiteral("INSERT INTO tulaj (jKod, jNeve, jHelyseg) VALUES "
                           "(1, 'Ács Béla', 'Tavrelo'), (2, 'Kovács Anna', 'Tavrelo'), "
                           "(3, 'kovács Zoltán', 'Alsóörs'), (4, 'Orosz Péter', NULL), "
                           "(5, 'Őri Ödön', 'Őrbottyán'), (6, 'Öreg Ödön', ''), "
                           "(7, 'Szabó Éva', 'Tavrelo'), (10, 'Tóth Tibor', 'Tavrelo')"));
}

void SqlRowsTest::init() {
    slot().close();
    slot().clearSql();
    // Removes owner 11, which refreshReadsTheRowsAgain adds, so recordCount is 8 again in the next
    // test.
    fixture(QStringLiteral("DELETE FROM tulaj WHERE jKod > 10"));
}

void SqlRowsTest::cleanupTestCase() {
    m_slot.reset();
    m_connection.reset();
    conv::resetToDefaults();
}

void SqlRowsTest::openOwners() {
    // With ORDER BY jKod the row index follows the codes 1 to 7, then 10, so row 4 is Őri Ödön and
    // row 6 is Szabó Éva, as the data source test expects.
    slot().setSql({QStringLiteral("SELECT * FROM tulaj"), QStringLiteral("ORDER BY jKod")});
    slot().open();
}

void SqlRowsTest::openIsOnTheFirstRow() {
    openOwners();
    QVERIFY(slot().active());
    QCOMPARE(slot().currentRow(), 0);
    QVERIFY(!slot().eof());
    QCOMPARE(slot().fieldByName(QStringLiteral("jNeve")).asString(), QStringLiteral("Ács Béla"));
    QCOMPARE(slot().recordCount(), 8);

    // Opening again (a new text) starts on the first row again.
    slot().last();
    // With p1 bound as "4", codes above 4 in descending order are 10, 7, 6 and 5: the first row
    // has 10 and there are 4 rows, whatever row the previous open left current.
    slot().setSql({QStringLiteral("SELECT jKod, jNeve FROM tulaj WHERE jKod > :p1"),
                   QStringLiteral("ORDER BY jKod DESC")});
    slot().setParamText(QStringLiteral("p1"), QStringLiteral("4"));
    slot().open();
    QCOMPARE(slot().currentRow(), 0);
    QCOMPARE(slot().fieldByName(QStringLiteral("jKod")).asInteger(), 10);
    QCOMPARE(slot().recordCount(), 4);
}

void SqlRowsTest::emptyResultIsAtEndAtOnce() {
    // WHERE jKod < 0 matches no owner, so the grouped statement returns no rows at all, and the
    // field reads below check that an empty result gives an empty string and zeros rather than an
    // error.
    slot().setSql({QStringLiteral("SELECT jKod, jNeve, ROUND(SUM(jKod), 4) AS total FROM tulaj"),
                   QStringLiteral("WHERE jKod < 0 GROUP BY jKod")});
    slot().open();
    QVERIFY(slot().active());
    QVERIFY(slot().eof());
    QVERIFY(slot().isEmpty());
    QCOMPARE(slot().recordCount(), 0);
    // -1 marks that there is no current row.
    QCOMPARE(slot().currentRow(), -1);
    QCOMPARE(slot().fieldByName(QStringLiteral("jNeve")).asString(), QString());
    QCOMPARE(slot().fieldByName(QStringLiteral("jKod")).asInteger(), 0);
    QCOMPARE(slot().fieldByName(QStringLiteral("total")).asFloat(), 0.0);
    // Moving about in no rows stays at the end.
    slot().first();
    slot().next();
    slot().last();
    QVERIFY(slot().eof());
    QVERIFY(!slot().locate(QStringLiteral("jNeve"), QString()));
}

void SqlRowsTest::walkingTheRows() {
    openOwners();
    QStringList codes;
    // The loop ends when next steps past the last row; eof is then true, yet the current row stays
    // on code 10, as the check after the loop shows.
    for (slot().first(); !slot().eof(); slot().next())
        codes << slot().fieldByName(QStringLiteral("jKod")).asString();
    QCOMPARE(codes, QStringList({"1", "2", "3", "4", "5", "6", "7", "10"}));
    // At the end the current row is still the last one.
    QCOMPARE(slot().fieldByName(QStringLiteral("jKod")).asString(), QStringLiteral("10"));

    slot().first();
    QVERIFY(!slot().eof());
    QCOMPARE(slot().fieldByName(QStringLiteral("jKod")).asInteger(), 1);
    slot().last();
    QCOMPARE(slot().fieldByName(QStringLiteral("jKod")).asInteger(), 10);
    slot().prior();
    QCOMPARE(slot().fieldByName(QStringLiteral("jKod")).asInteger(), 7);
}

void SqlRowsTest::locate_data() {
    QTest::addColumn<int>("startCode");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<bool>("found");
    // found is what locate returns, code where the current row ends up, including when nothing
    // matched.
    QTest::addColumn<int>("code"); // the current row's jKod afterwards

    // Starting from 7, "Kov" finds 2, not a later row, so the search runs from the top in row
    // order, not from the current row.
    QTest::newRow("prefix") << 7 << "jNeve"
                            << "Kov" << false << true << 2;
    QTest::newRow("ignores case") << 1 << "jNeve"
                                  << "KOVÁCS z" << false << true << 3;
    QTest::newRow("small ő finds capital Ő") << 1 << "jNeve"
                                             << "őr" << false << true << 5;
    QTest::newRow("capital Ő") << 1 << "jNeve"
                               << "ŐRI Ö" << false << true << 5;
    // "ör" matches Öreg Ödön (6) and not Őri Ödön (5): ö and ő stay different letters though case
    // is ignored.
    QTest::newRow("ö is not ő") << 1 << "jNeve"
                                << "ör" << false << true << 6;
    // "acs" does not match 'Ács' or 'Kovács', so the row stays on 3.
    QTest::newRow("accents count") << 3 << "jNeve"
                                   << "acs" << false << false << 3;
    QTest::newRow("no match keeps the row") << 4 << "jNeve"
                                            << "Zsiga" << false << false << 4;
    // An empty prefix matches every row, so the first row, code 1, is found.
    QTest::newRow("empty text is the first row") << 7 << "jNeve"
                                                 << "" << false << true << 1;
    QTest::newRow("field name in any case") << 1 << "JNEVE"
                                            << "tóth" << false << true << 10;
    QTest::newRow("null field is empty text") << 1 << "jHelyseg"
                                              << "" << false << true << 1;
    QTest::newRow("code prefix") << 10 << "jKod"
                                 << "1" << false << true << 1;
    QTest::newRow("code exact") << 1 << "jKod"
                                << "10" << true << true << 10;
    // Exact "1" finds code 1 and not 10, even starting from 7.
    QTest::newRow("code exact is not a prefix") << 7 << "jKod"
                                                << "1" << true << true << 1;
    QTest::newRow("code exact, none") << 5 << "jKod"
                                      << "8" << true << false << 5;
}

void SqlRowsTest::locate() {
    QFETCH(int, startCode);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, exact);
    QFETCH(bool, found);
    QFETCH(int, code);
    openOwners();
    // Positioning on startCode first lets each case check where the row ends up, above all when
    // nothing is found.
    QVERIFY(slot().locateExact(QStringLiteral("jKod"), QString::number(startCode)));
    QCOMPARE(slot().fieldByName(QStringLiteral("jKod")).asInteger(), startCode);

    const bool result = exact ? slot().locateExact(field, text) : slot().locate(field, text);
    QCOMPARE(result, found);
    QCOMPARE(slot().fieldByName(QStringLiteral("jKod")).asInteger(), code);
    // A failed locate keeps the row it started on, so eof never becomes true here.
    QVERIFY(!slot().eof());
}

void SqlRowsTest::locateNamesAFieldThatIsNotThere() {
    openOwners();
    slot().next();
    // An unknown field name throws instead of returning false, and the row that next() chose
    // (index 1) stays current.
    QVERIFY_THROWS_EXCEPTION(sql::Error,
                             slot().locate(QStringLiteral("nincs"), QStringLiteral("a")));
    QCOMPARE(slot().currentRow(), 1);
}

void SqlRowsTest::refreshRightAfterOpenShowsTheSameRows() {
    // Owners in Tavrelo are Ács Béla, Kovács Anna, Szabó Éva and Tóth Tibor, hence four names.
    slot().setSql({QStringLiteral("SELECT jKod, jNeve FROM tulaj WHERE jHelyseg = :p1"),
                   QStringLiteral("ORDER BY jNeve")});
    slot().setParamText(QStringLiteral("p1"), QStringLiteral("Tavrelo"));
    slot().open();
    QStringList before;
    for (slot().first(); !slot().eof(); slot().next())
        before << slot().fieldByName(QStringLiteral("jNeve")).asString();
    QCOMPARE(before.size(), 4);

    // The walk above left the slot at eof; refresh puts it back on row 0 with the same rows.
    slot().refresh();
    QVERIFY(slot().active());
    QCOMPARE(slot().currentRow(), 0);
    QVERIFY(!slot().eof());
    QStringList after;
    for (slot().first(); !slot().eof(); slot().next())
        after << slot().fieldByName(QStringLiteral("jNeve")).asString();
    QCOMPARE(after, before);
}

// Twenty thousand rows grow the kept rows many times over; every cell stays as read, and a slot
// closed and opened again holds only its new rows.
void SqlRowsTest::largeResultKeepsEveryCell() {
    fillLots(20000);
    slot().setSql({QStringLiteral("SELECT tKod, tHRSZ, tHA, tAK FROM hrsz ORDER BY tKod")});
    slot().open();
    QCOMPARE(slot().recordCount(), 20000);
    // Checks the first rows, rows on both sides of index 4096, one from the middle and the last;
    // row 12345 holds lot 12346, "12346/1" and 3086.5, and tAK is never written by fillLots, so it
    // is NULL.
    for (const int row : {0, 1, 4095, 4096, 12345, 19999}) {
        QCOMPARE(slot().text(row, 0), QString::number(row + 1));
        QCOMPARE(slot().text(row, 1), QStringLiteral("%1/1").arg(row + 1));
        QCOMPARE(slot().value(row, 2).toDouble(), (row + 1) / 4.0);
        QVERIFY(slot().isNull(row, 3));
    }
    slot().close();
    // Close drops every kept row, so the next open holds only lots 19999 and 20000.
    QCOMPARE(slot().loadedRows(), 0);
    slot().setSql({QStringLiteral("SELECT tHRSZ FROM hrsz WHERE tKod > 19998 ORDER BY tKod")});
    slot().open();
    QCOMPARE(slot().recordCount(), 2);
    QCOMPARE(slot().text(1, 0), QStringLiteral("20000/1"));
}

void SqlRowsTest::refreshReadsTheRowsAgain() {
    openOwners();
    slot().last();
    // Another window adds an owner through its own slot.
    sql::Query other(*m_connection, QStringLiteral("ZQ33"));
    other.setSql({QStringLiteral("INSERT INTO tulaj (jKod, jNeve) VALUES (:p1, :p2)")});
    other.setParamText(QStringLiteral("p1"), QStringLiteral("11"));
    other.setParamText(QStringLiteral("p2"), QStringLiteral("Új Ügyfél"));
    other.execSql();
    QCOMPARE(slot().recordCount(), 8);

    slot().refresh();
    QCOMPARE(slot().recordCount(), 9);
    // Refresh returns to row 0 even though last() was current before; owner 11 sorts last by jKod.
    QCOMPARE(slot().currentRow(), 0);
    slot().last();
    QCOMPARE(slot().fieldByName(QStringLiteral("jNeve")).asString(), QStringLiteral("Új Ügyfél"));

    // A change by another client shows at the next read.
    testsupport::adminExec(
        QStringLiteral("UPDATE tulaj SET jNeve = 'Újabb Ügyfél' WHERE jKod = 11"));
    slot().refresh();
    slot().last();
    QCOMPARE(slot().fieldByName(QStringLiteral("jNeve")).asString(),
             QStringLiteral("Újabb Ügyfél"));
}

void SqlRowsTest::executeLeavesTheSlotClosed() {
    openOwners();
    slot().setSql({QStringLiteral("UPDATE tulaj SET jMegjegyzes = :p1 WHERE jKod = :p2")});
    slot().setParamText(QStringLiteral("p1"), QStringLiteral("megjegyzés"));
    slot().setParamText(QStringLiteral("p2"), QStringLiteral("7"));
    // execSql runs a statement without rows on a slot that openOwners left open; afterwards the
    // slot is inactive and only owner 7 was changed.
    slot().execSql();
    QVERIFY(!slot().active());
    QCOMPARE(slot().rowsAffected(), 1u);
    QCOMPARE(
        testsupport::adminValue(QStringLiteral("SELECT jMegjegyzes FROM tulaj WHERE jKod = 7")),
        QStringLiteral("megjegyzés"));
}

void SqlRowsTest::dataSourcesOfOneSlotShowTheSameRows() {
    // Two sources over one slot: opening the slot resets each model exactly once.
    sql::DataSource first(QStringLiteral("DSQ30"), slot());
    sql::DataSource second(QStringLiteral("DSQ30b"), slot());
    QSignalSpy firstReset(&first, &QAbstractItemModel::modelReset);
    QSignalSpy secondReset(&second, &QAbstractItemModel::modelReset);

    openOwners();
    QCOMPARE(firstReset.count(), 1);
    QCOMPARE(secondReset.count(), 1);
    QCOMPARE(first.rowCount(), 8);
    QCOMPARE(second.rowCount(), 8);
    const int nameColumn = slot().fieldIndex(QStringLiteral("jNeve"));
    QCOMPARE(first.headerData(nameColumn, Qt::Horizontal).toString(), QStringLiteral("jNeve"));
    QCOMPARE(second.data(second.index(4, nameColumn)).toString(), QStringLiteral("Őri Ödön"));

    // Two views over the two sources; the slot's one current row is what both follow.
    QTableView left;
    QTableView right;
    left.setModel(&first);
    right.setModel(&second);
    QSignalSpy moved(&slot(), &sql::Dataset::currentChanged);
    // Lower-case "szabó" finds Szabó Éva; currentChanged fires once, carrying the new row index 6.
    slot().locate(QStringLiteral("jNeve"), QStringLiteral("szabó"));
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.first().first().toInt(), 6);
    QCOMPARE(first.data(first.index(slot().currentRow(), nameColumn)).toString(),
             QStringLiteral("Szabó Éva"));

    // Closing the slot empties both sources; the right view sees it through its own model.
    slot().close();
    QCOMPARE(first.rowCount(), 0);
    QCOMPARE(right.model()->rowCount(), 0);
}

void SqlRowsTest::tableReadsAPageAtATime_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("firstPage");
    // firstPage is the smaller of count and one page, so the cases run from no rows, through
    // either side of a page boundary, to several pages.
    constexpr int page = sql::Table::kPageSize;
    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("one row") << 1 << 1;
    QTest::newRow("one short of a page") << page - 1 << page - 1;
    QTest::newRow("exactly a page") << page << page;
    QTest::newRow("a page and one") << page + 1 << page;
    QTest::newRow("several pages") << 5 * page + 17 << page;
}

void SqlRowsTest::tableReadsAPageAtATime() {
    QFETCH(int, count);
    QFETCH(int, firstPage);
    fillLots(count);
    sql::Table table(*m_connection, QStringLiteral("ZTable2"), QStringLiteral("hrsz"),
                     QStringLiteral("IDt"));
    table.open();
    QVERIFY(table.active());
    QCOMPARE(table.loadedRows(), firstPage);
    QCOMPARE(table.recordCount(), count);
    // Asking recordCount in between does not load further rows.
    QCOMPARE(table.loadedRows(), firstPage);
    QCOMPARE(table.eof(), count == 0);

    // Walking on reads the next pages, in key order, each row once.
    int rows = 0;
    // Starting from 0, the codes must run 1, 2, 3 with no gap, since fillLots writes codes 1 to
    // count.
    qint64 previous = 0;
    for (table.first(); !table.eof(); table.next()) {
        const qint64 code = table.fieldByName(QStringLiteral("tKod")).asInteger();
        QCOMPARE(code, previous + 1);
        previous = code;
        ++rows;
    }
    QCOMPARE(rows, count);
    // A long table is held a few pages at a time.
    QCOMPARE(table.loadedRows(), std::min(count, sql::Table::kWindowPages * sql::Table::kPageSize));
    QCOMPARE(table.recordCount(), count);
    QVERIFY(!table.canFetchMore());
}

void SqlRowsTest::tableLocateReadsOnUntilFound() {
    fillLots(1000);
    // Gaps in the key: pages go by key, not by position. 667 rows are left.
    fixture(QStringLiteral("DELETE FROM hrsz WHERE tKod % 3 = 0"));
    sql::Table table(*m_connection, QStringLiteral("ZTable2"), QStringLiteral("hrsz"),
                     QStringLiteral("IDt"));
    table.open();
    // The slash keeps the prefix to lot 451 alone, which lies past the first page, so locate must
    // read on.
    QVERIFY(table.locate(QStringLiteral("tHRSZ"), QStringLiteral("451/")));
    QCOMPARE(table.fieldByName(QStringLiteral("tKod")).asInteger(), 451);
    QVERIFY(table.loadedRows() < table.recordCount());
    // Lot 450 was deleted, so nothing matches and 451 stays current.
    QVERIFY(!table.locate(QStringLiteral("tHRSZ"), QStringLiteral("450/")));
    QCOMPARE(table.fieldByName(QStringLiteral("tKod")).asInteger(), 451);
    // The last row is read with its page only.
    table.last();
    QCOMPARE(table.fieldByName(QStringLiteral("tKod")).asInteger(), 1000);
    // last() holds only the final page, not every page up to it.
    QCOMPARE(table.loadedRows(), sql::Table::kPageSize);
}

void SqlRowsTest::tableGridFetchesWhatItShows() {
    fillLots(1000);
    sql::Table table(*m_connection, QStringLiteral("ZTable2"), QStringLiteral("hrsz"),
                     QStringLiteral("IDt"));
    sql::DataSource source(QStringLiteral("DS2"), table);
    // The second source is never shown; it checks that rows read for the grid reach every source
    // of the table.
    sql::DataSource other(QStringLiteral("DS2b"), table);
    table.open();

    QTableView grid;
    grid.setModel(&source);
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Showing the grid loads only the first page.
    QCOMPARE(table.loadedRows(), sql::Table::kPageSize);
    QCOMPARE(source.rowCount(), sql::Table::kPageSize);

    // Scrolling to the end reads on, page by page; every source of the table sees the rows.
    QSignalSpy inserted(&other, &QAbstractItemModel::rowsInserted);
    // Up to ten scrolls, stopping early once the table has nothing more to read; processEvents
    // lets the view ask its model for more rows.
    for (int i = 0; i < 10 && table.canFetchMore(); ++i) {
        grid.scrollToBottom();
        QCoreApplication::processEvents();
    }
    QVERIFY(table.loadedRows() > sql::Table::kPageSize);
    QVERIFY(inserted.count() > 0);
    QCOMPARE(other.rowCount(), table.loadedRows());
    QCOMPARE(grid.model()->rowCount(), table.loadedRows());
}

void SqlRowsTest::closedTableHasNoRows() {
    fillLots(3);
    sql::Table table(*m_connection, QStringLiteral("ZTable2"), QStringLiteral("hrsz"),
                     QStringLiteral("IDt"));
    // An unopened table holds nothing, so recordCount is 0 even though hrsz has 3 rows.
    QVERIFY(!table.active());
    QCOMPARE(table.recordCount(), 0);
    table.open();
    QCOMPARE(table.recordCount(), 3);
    table.close();
    QVERIFY(!table.active());
    QCOMPARE(table.loadedRows(), 0);
    QVERIFY(table.eof());
    // Open again after a row was added elsewhere: the table shows it.
    fixture(QStringLiteral("INSERT INTO hrsz (tKod, tHRSZ) VALUES (4, '4/1')"));
    table.open();
    QCOMPARE(table.recordCount(), 4);
}

TAVRELO_TEST_MAIN(SqlRowsTest)
#include "tst_sql_rows.moc"

// Table components: a window of pages that moves both ways and lets go of rows far behind, and
// rows edited in place (insert, edit, post, cancel, delete) written at once.
#include "conv/Conventions.h"
#include "sql/Connection.h"
#include "sql/DataSource.h"
#include "sql/Error.h"
#include "sql/Table.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/TestMain.h"

#include <QSignalSpy>
#include <memory>

using testsupport::adminExec;
using testsupport::adminQuery;
using testsupport::adminValue;

namespace {

constexpr int kPage = sql::Table::kPageSize;
constexpr int kWindow = sql::Table::kWindowPages * sql::Table::kPageSize;

// Lots coded 1 ... count, the row identifiers in the same order.
void fillLots(int count) {
    adminExec(QStringLiteral("DELETE FROM hrsz"));
    if (count > 0)
        adminExec(QStringLiteral("INSERT INTO hrsz (tKod, tHRSZ, tHA) "
                                 "SELECT seq, CONCAT(seq, '/1'), seq / 4 FROM seq_1_to_%1")
                      .arg(count));
}

qint64 code(const sql::Dataset& t) {
    return t.fieldByName(QStringLiteral("tKod")).asInteger();
}

} // namespace

class SqlTableTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        conv::installProcessWide();
        testsupport::useFreshDatabase(QStringLiteral("t_platform_sql_table"));
        m_connection = std::make_unique<sql::Connection>();
    }
    void cleanupTestCase() {
        m_connection.reset();
        conv::resetToDefaults();
    }
    void init() {
        adminExec(QStringLiteral("DELETE FROM hrsz; DELETE FROM dij"));
        m_table = std::make_unique<sql::Table>(*m_connection, QStringLiteral("ZTable2"),
                                               QStringLiteral("hrsz"), QStringLiteral("IDt"));
    }
    void cleanup() { m_table.reset(); }

    // Walking every row forwards and back again holds a few pages at most, in key order.
    void walkingBothWaysHoldsAWindow() {
        const int count = 7 * kPage + 13;
        fillLots(count);
        sql::Table& t = *m_table;
        t.open();
        QCOMPARE(t.loadedRows(), kPage);
        int seen = 0;
        for (t.first(); !t.eof(); t.next()) {
            QCOMPARE(code(t), qint64(++seen));
            QVERIFY(t.loadedRows() <= kWindow + kPage);
        }
        QCOMPARE(seen, count);
        QVERIFY(t.loadedRows() <= kWindow);
        QVERIFY(t.canFetchPrior());
        for (t.last(); !t.bof(); t.prior())
            QCOMPARE(code(t), qint64(seen--));
        QCOMPARE(seen, 0);
        QVERIFY(t.loadedRows() <= kWindow);
        QVERIFY(!t.canFetchPrior());
        QCOMPARE(t.recordCount(), count);
    }

    // The last row is one read away; the first row too.
    void lastAndFirstReadOnePage() {
        fillLots(20 * kPage);
        adminExec(QStringLiteral("DELETE FROM hrsz WHERE tKod % 7 = 0")); // gaps in the key
        sql::Table& t = *m_table;
        t.open();
        t.last();
        QCOMPARE(t.loadedRows(), kPage);
        QCOMPARE(code(t), qint64(20 * kPage));
        QVERIFY(t.eof());
        QVERIFY(!t.canFetchMore());
        QVERIFY(t.canFetchPrior());
        // One step back across the page boundary reads the page before.
        t.setCurrentRow(0);
        const qint64 firstHeld = code(t);
        t.prior();
        QCOMPARE(t.loadedRows(), 2 * kPage);
        QCOMPARE(code(t), firstHeld % 7 == 1 ? firstHeld - 2 : firstHeld - 1);
        t.first();
        QCOMPARE(t.loadedRows(), kPage);
        QCOMPARE(code(t), qint64(1));
        QVERIFY(!t.canFetchPrior());
    }

    // A data source follows the window: rows let go at one end leave the other rows in place.
    void dataSourceFollowsTheWindow() {
        fillLots(8 * kPage);
        sql::Table& t = *m_table;
        sql::DataSource source(QStringLiteral("DS2"), t);
        t.open();
        QSignalSpy removed(&source, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&t, &sql::Dataset::currentChanged);
        t.setCurrentRow(3);
        moved.clear();
        for (int i = 0; i < sql::Table::kWindowPages; ++i)
            t.fetchMore();
        QCOMPARE(source.rowCount(), kWindow);
        QVERIFY(removed.count() > 0);
        // The current row was let go: the nearest row held became current.
        QCOMPARE(t.currentRow(), 0);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(source.data(source.index(0, t.fieldIndex(QStringLiteral("tKod")))).toString(),
                 QString::number(kPage + 1));
    }

    // Locate reads on page by page until found, then holds the page it was found on.
    void locateAcrossPages() {
        fillLots(12 * kPage);
        sql::Table& t = *m_table;
        t.open();
        t.last();
        QVERIFY(t.locate(QStringLiteral("tHRSZ"), QStringLiteral("1501/")));
        QCOMPARE(code(t), qint64(1501));
        QVERIFY(t.loadedRows() <= kPage);
        t.next();
        QCOMPARE(code(t), qint64(1502));
        QVERIFY(!t.locate(QStringLiteral("tHRSZ"), QStringLiteral("nincs")));
        QCOMPARE(code(t), qint64(1502));
        QVERIFY(t.locate(QStringLiteral("tHRSZ"), QStringLiteral("3/")));
        QCOMPARE(code(t), qint64(3));
        QVERIFY(!t.canFetchPrior());
    }

    // A post writes only the fields typed into, finds the row by its key and reads it back.
    void postWritesOnlyChangedFields() {
        adminExec(QStringLiteral(
            "INSERT INTO hrsz (tKod, tHRSZ, tTelepules, tHA, tMegjegyzes) VALUES "
            "(1, '1/1', 'Őriszentpéter', 1.5, NULL), (2, '2/1', 'Szalafő', 2.5, 'régi')"));
        sql::Table& t = *m_table;
        t.open();
        t.next();
        t.setFieldText(QStringLiteral("tTelepules"), QStringLiteral("Pityerszer"));
        t.setFieldText(QStringLiteral("tHA"), QStringLiteral("2,12345"));
        QCOMPARE(t.state(), sql::Table::State::Edit);
        QCOMPARE(t.fieldByName(QStringLiteral("tTelepules")).asString(), "Pityerszer");
        // Another tool changes a field this edit did not touch: the post keeps that change.
        adminExec(QStringLiteral("UPDATE hrsz SET tMegjegyzes = 'másik eszköz' WHERE tKod = 2"));
        t.post();
        QCOMPARE(t.state(), sql::Table::State::Browse);
        QCOMPARE(adminQuery("SELECT tTelepules, tHA, tMegjegyzes FROM hrsz WHERE tKod = 2"),
                 (QList<QStringList>{{"Pityerszer", "2.1235", "másik eszköz"}}));
        // The row as stored: rounded by its column.
        QCOMPARE(t.fieldByName(QStringLiteral("tHA")).asString(), QStringLiteral("2,1235"));
        QCOMPARE(t.fieldByName(QStringLiteral("tMegjegyzes")).asString(), "másik eszköz");
        QCOMPARE(adminValue("SELECT tTelepules FROM hrsz WHERE tKod = 1"), "Őriszentpéter");
    }

    // A value typed back to what it was is no change: the post writes nothing.
    void retypingTheSameValueWritesNothing() {
        adminExec(QStringLiteral("INSERT INTO hrsz (tKod, tHRSZ) VALUES (1, '1/1')"));
        sql::Table& t = *m_table;
        t.open();
        t.setFieldText(QStringLiteral("tHRSZ"), QStringLiteral("x"));
        t.setFieldText(QStringLiteral("tHRSZ"), QStringLiteral("1/1"));
        QVERIFY(!t.modified());
        adminExec(QStringLiteral("UPDATE hrsz SET tHRSZ = 'kívülről'"));
        t.post();
        QCOMPARE(adminValue("SELECT tHRSZ FROM hrsz"), QStringLiteral("kívülről"));
    }

    // Each value is bound by its column's kind; an emptied number is NULL, an emptied text ''.
    void emptiedFields_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("stored");
        QTest::newRow("whole number") << "tKod" << QString();
        QTest::newRow("big whole number") << "tHanyad" << QString();
        QTest::newRow("decimal") << "tHA" << QString();
        QTest::newRow("blanks in a decimal") << "tAK" << QString();
        QTest::newRow("text") << "tMegjegyzes"
                              << "";
    }
    void emptiedFields() {
        QFETCH(QString, field);
        QFETCH(QString, stored);
        adminExec(QStringLiteral("INSERT INTO hrsz (tKod, tHA, tAK, tHanyad, tMegjegyzes) "
                                 "VALUES (5, 1.5, 2.25, 12, 'valami')"));
        sql::Table& t = *m_table;
        t.open();
        t.setFieldText(field, field == "tAK" ? QStringLiteral("   ") : QString());
        t.post();
        const QString value = adminValue(QStringLiteral("SELECT %1 FROM hrsz").arg(field));
        QCOMPARE(value.isNull(), stored.isNull());
        QCOMPARE(value, stored);
    }

    // A value the column's kind or the server refuses: a clear message, and the row stays in
    // edit with what was typed.
    void refusedValuesStayInEdit_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("two commas") << "tHA"
                                    << "1,2,5"
                                    << "A(z) „tHA” mező értéke hibás: '1,2,5' nem érvényes szám.";
        QTest::newRow("a fraction in a whole number")
            << "tKod"
            << "3,5"
            << "A(z) „tKod” mező értéke hibás: '3,5' nem érvényes egész szám.";
        QTest::newRow("too long") << "tHRSZ" << QString(41, QLatin1Char('x'))
                                  << "A(z) „tHRSZ” mező értéke túl hosszú.";
        QTest::newRow("out of range")
            << "tKod"
            << "3000000000"
            << "A(z) „tKod” mező értéke kívül esik a megengedett tartományon.";
        QTest::newRow("not in Windows-1250")
            << "tMegjegyzes" << QStringLiteral("✓")
            << "A(z) „✓” karakter (U+2713) nem tárolható a Windows-1250 kódlappal; a művelet "
               "nem hajtódott végre.";
    }
    void refusedValuesStayInEdit() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        adminExec(QStringLiteral("INSERT INTO hrsz (tKod, tHRSZ, tHA) VALUES (1, '1/1', 1.5)"));
        sql::Table& t = *m_table;
        t.open();
        t.setFieldText(QStringLiteral("tTelepules"), QStringLiteral("Kondorfa"));
        t.setFieldText(field, typed);
        try {
            t.post();
            QFAIL("the post went through");
        } catch (const sql::PostError& e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Hiba: a sor nem tárolható a(z) hrsz táblában.\n") + reason);
        }
        QCOMPARE(t.state(), sql::Table::State::Edit);
        QCOMPARE(t.fieldByName(field).asString(), typed);
        QCOMPARE(t.fieldByName(QStringLiteral("tTelepules")).asString(), "Kondorfa");
        QCOMPARE(adminQuery("SELECT tKod, tHRSZ, tTelepules, tHA FROM hrsz"),
                 (QList<QStringList>{{"1", "1/1", QString(), "1.5000"}}));
        // Moving away posts, and is refused the same way: the current row stays.
        t.setCurrentRow(0);
        QVERIFY_EXCEPTION_THROWN(t.first(), sql::PostError);
        QCOMPARE(t.state(), sql::Table::State::Edit);
        // Mended, it goes through.
        t.setFieldText(field, field == "tMegjegyzes" ? "rendben" : "7");
        t.post();
        QCOMPARE(adminValue("SELECT tTelepules FROM hrsz"), QStringLiteral("Kondorfa"));
    }

    // Moving to another row posts the row left; an edit with nothing typed just ends.
    void movingPostsTheRowLeft() {
        fillLots(3);
        sql::Table& t = *m_table;
        t.open();
        t.setFieldText(QStringLiteral("tMegjegyzes"), QStringLiteral("első"));
        t.next();
        QCOMPARE(t.state(), sql::Table::State::Browse);
        QCOMPARE(adminValue("SELECT tMegjegyzes FROM hrsz WHERE tKod = 1"), "első");
        t.edit();
        t.setCurrentRow(2);
        QCOMPARE(t.state(), sql::Table::State::Browse);
        QCOMPARE(code(t), qint64(3));
    }

    // An inserted row goes to the end of the table; posted, it shows its identifier and the
    // column defaults; cancelled, it is gone and the row before it is current again.
    void insertPostAndCancel() {
        adminExec(QStringLiteral("INSERT INTO dij (dHkod, dEv, dFt) "
                                 "SELECT seq, '2009', seq FROM seq_1_to_450"));
        sql::Table t(*m_connection, QStringLiteral("ZTable6"), QStringLiteral("dij"),
                     QStringLiteral("IDd"));
        t.open();
        t.setCurrentRow(5);
        const QString before = t.fieldByName(QStringLiteral("IDd")).asString();
        t.insert();
        QCOMPARE(t.state(), sql::Table::State::Insert);
        QVERIFY(t.fieldByName(QStringLiteral("IDd")).isNull());
        QCOMPARE(t.currentRow(), t.loadedRows() - 1);
        QVERIFY(!t.canFetchMore());
        t.cancel();
        QCOMPARE(t.state(), sql::Table::State::Browse);
        QCOMPARE(adminValue("SELECT COUNT(*) FROM dij"), QStringLiteral("450"));
        QVERIFY(t.fieldByName(QStringLiteral("IDd")).asString() != before); // the last page
        t.insert();
        t.setFieldText(QStringLiteral("dEv"), QStringLiteral("2010"));
        t.setFieldText(QStringLiteral("dFt"), QStringLiteral("1234,5"));
        t.post();
        const QString id = adminValue("SELECT MAX(IDd) FROM dij");
        QCOMPARE(t.fieldByName(QStringLiteral("IDd")).asString(), id);
        QCOMPARE(t.fieldByName(QStringLiteral("dKod")).asString(), QStringLiteral("-1"));
        QCOMPARE(adminQuery("SELECT dKod, dHkod, dEv, dFt FROM dij WHERE IDd = " + id),
                 (QList<QStringList>{{"-1", QString(), "2010", "1234.5000"}}));
        // Nothing typed into a new row and moved away: no row is made.
        t.insert();
        t.prior();
        QCOMPARE(adminValue("SELECT COUNT(*) FROM dij"), QStringLiteral("451"));
    }

    // Deleting removes the row by its key; the next row takes its place.
    void removeDeletesByKey() {
        fillLots(3);
        sql::Table& t = *m_table;
        t.open();
        t.next();
        t.setFieldText(QStringLiteral("tHRSZ"), QStringLiteral("elvetve"));
        t.remove();
        QCOMPARE(adminQuery("SELECT tKod, tHRSZ FROM hrsz ORDER BY tKod"),
                 (QList<QStringList>{{"1", "1/1"}, {"3", "3/1"}}));
        QCOMPARE(code(t), qint64(3));
        t.remove();
        QCOMPARE(code(t), qint64(1));
        t.remove();
        QVERIFY(t.isEmpty());
        QCOMPARE(t.currentRow(), -1);
        // An edit on an empty table is an insert.
        t.setFieldText(QStringLiteral("tHRSZ"), QStringLiteral("új"));
        QCOMPARE(t.state(), sql::Table::State::Insert);
        t.post();
        QCOMPARE(adminValue("SELECT tHRSZ FROM hrsz"), QStringLiteral("új"));
    }

    // A read-only table refuses every edit; made read-only, it drops an edit in progress.
    void readOnlyRefusesEdits() {
        fillLots(2);
        sql::Table& t = *m_table;
        t.open();
        t.setFieldText(QStringLiteral("tHRSZ"), QStringLiteral("félkész"));
        t.setReadOnly(true);
        QCOMPARE(t.state(), sql::Table::State::Browse);
        QCOMPARE(t.fieldByName(QStringLiteral("tHRSZ")).asString(), QStringLiteral("1/1"));
        QVERIFY_EXCEPTION_THROWN(t.edit(), sql::Error);
        QVERIFY_EXCEPTION_THROWN(t.insert(), sql::Error);
        QVERIFY_EXCEPTION_THROWN(t.remove(), sql::Error);
        QVERIFY_EXCEPTION_THROWN(t.setFieldText(QStringLiteral("tHRSZ"), "x"), sql::Error);
        QCOMPARE(adminValue("SELECT COUNT(*) FROM hrsz WHERE tHRSZ IN ('1/1', '2/1')"), "2");
        // The key is the database's to give.
        t.setReadOnly(false);
        QVERIFY_EXCEPTION_THROWN(t.setFieldText(QStringLiteral("IDt"), "99"), sql::PostError);
    }

    // Refresh re-reads the rows held and stays on the current row.
    void refreshStaysOnTheRow() {
        fillLots(3 * kPage);
        sql::Table& t = *m_table;
        t.open();
        t.fetchMore();
        t.setCurrentRow(kPage + 10);
        adminExec(
            QStringLiteral("UPDATE hrsz SET tHRSZ = 'frissült' WHERE tKod = %1").arg(kPage + 11));
        adminExec(QStringLiteral("DELETE FROM hrsz WHERE tKod = 3"));
        t.refresh();
        QCOMPARE(code(t), qint64(kPage + 11));
        QCOMPARE(t.fieldByName(QStringLiteral("tHRSZ")).asString(), QStringLiteral("frissült"));
    }

    // Names come from the program and the server, quoted as identifiers; values are bound.
    void namesAreQuotedValuesBound() {
        adminExec(QStringLiteral("DROP TABLE IF EXISTS `fur``csa`; "
                                 "CREATE TABLE `fur``csa` (`az on` INT AUTO_INCREMENT PRIMARY "
                                 "KEY, `se``lect` VARCHAR(40), `:p0` INT)"));
        sql::Table t(*m_connection, QStringLiteral("ZTableX"), QStringLiteral("fur`csa"),
                     QStringLiteral("az on"));
        t.open();
        t.insert();
        t.setFieldText(QStringLiteral("se`lect"), QStringLiteral("'); DROP TABLE hrsz; -- \\"));
        t.setFieldText(QStringLiteral(":p0"), QStringLiteral("7"));
        t.post();
        t.setFieldText(QStringLiteral(":p0"), QStringLiteral("8"));
        t.post();
        QCOMPARE(adminQuery("SELECT `se``lect`, `:p0` FROM `fur``csa`"),
                 (QList<QStringList>{{"'); DROP TABLE hrsz; -- \\", "8"}}));
        QCOMPARE(adminValue("SELECT COUNT(*) FROM information_schema.tables WHERE table_name = "
                            "'hrsz' AND table_schema = DATABASE()"),
                 QStringLiteral("1"));
        t.close();
        adminExec(QStringLiteral("DROP TABLE `fur``csa`"));
    }

private:
    std::unique_ptr<sql::Connection> m_connection;
    std::unique_ptr<sql::Table> m_table;
};

TAVRELO_TEST_MAIN(SqlTableTest)
#include "tst_sql_table.moc"

// The data module "Data": its components, the tables it opens at start, and what the windows rely
// on from the schema and the slots (numeric codes, replace by identifier, run markers, shared row).
#include "DbWidgets.h"
#include "Unit2.h"
#include "conv/Conventions.h"
#include "sql/Error.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/TestMain.h"

#include <QSignalSpy>
#include <QToolButton>
#include <memory>

using testsupport::adminValue;

// Tests the data module through one TData shared by every test function; each test starts from the
// six tables that init empties, and berlo and egyenleg are left as they are.
class DataModuleTest : public QObject {
    Q_OBJECT

private slots:
    // Test functions run in the order they are declared, so querySlots sees the shared slots
    // before the later tests fill them with SQL.
    void initTestCase();
    // Runs before every test function and before every data row, so each row of a data-driven test
    // also starts from empty tables.
    void init();
    void cleanupTestCase();

    void tableComponents_data();
    void tableComponents();
    void querySlots_data();
    void querySlots();
    void startUpOpensTheEightTables();
    void largeTableOpensOnePage();
    void codesSortAsNumbers_data();
    void codesSortAsNumbers();
    void replaceNamingAnIdentifierChangesThatRow_data();
    void replaceNamingAnIdentifierChangesThatRow();
    void rowsInsertedWithoutACodeCompareBelowZero_data();
    void rowsInsertedWithoutACodeCompareBelowZero();
    void transactionsAreStatementsThroughASlot();
    void gridsAndLabelsFollowTheSlotsCurrentRow();

private:
    // Changes the tables as another client would.
    void fixture(const QString& sql) {
        testsupport::adminExec(sql);
    }

    // Built once in initTestCase and destroyed in cleanupTestCase before the conventions are
    // reset, so the module never outlives them.
    std::unique_ptr<TData> m_data;
};

void DataModuleTest::initTestCase() {
    // Installed before the database and the module so that text read from fields, such as
    // "1200,50" for 1200.5, comes out under these conventions.
    conv::installProcessWide();
    testsupport::useFreshDatabase(QStringLiteral("t_data_module"));
    // Tests that need the start-up path build their own TData; the others reuse this one.
    m_data = std::make_unique<TData>();
}

void DataModuleTest::init() {
    // berlo is not emptied here, so startUpOpensTheEightTables deletes its own berlo row; the 1000
    // dij rows of largeTableOpensOnePage go at the next init.
    fixture(
        QStringLiteral("DELETE FROM hrsz; DELETE FROM tulaj; DELETE FROM hanyad; DELETE FROM dij; "
                       "DELETE FROM meghatalm; DELETE FROM kifiz"));
}

void DataModuleTest::cleanupTestCase() {
    m_data.reset();
    conv::resetToDefaults();
}

void DataModuleTest::tableComponents_data() {
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("source");
    // Tables 1 to 4 are writable and 5 to 8 read-only; each ZTableN is the dataset of DSN.
    QTest::newRow("ZTable1") << "ZTable1"
                             << "hanyad" << false << "DS1";
    QTest::newRow("ZTable2") << "ZTable2"
                             << "hrsz" << false << "DS2";
    QTest::newRow("ZTable3") << "ZTable3"
                             << "tulaj" << false << "DS3";
    QTest::newRow("ZTable4") << "ZTable4"
                             << "berlo" << false << "DS4";
    QTest::newRow("ZTable5") << "ZTable5"
                             << "meghatalm" << true << "DS5";
    QTest::newRow("ZTable6") << "ZTable6"
                             << "dij" << true << "DS6";
    QTest::newRow("ZTable7") << "ZTable7"
                             << "kifiz" << true << "DS7";
    QTest::newRow("ZTable8") << "ZTable8"
                             << "egyenleg" << true << "DS8";
}

void DataModuleTest::tableComponents() {
    QFETCH(QString, component);
    QFETCH(QString, table);
    QFETCH(bool, readOnly);
    QFETCH(QString, source);
    // A missing component or one that is not a sql::Table gives null, and QVERIFY fails the row.
    auto* t = qobject_cast<sql::Table*>(m_data->component(component));
    QVERIFY(t);
    QCOMPARE(t->tableName(), table);
    QCOMPARE(t->readOnly(), readOnly);
    const auto* ds = m_data->findChild<sql::DataSource*>(source);
    QVERIFY(ds);
    // The data source must point at this very object, not at a second table on the same name.
    QCOMPARE(&ds->dataset(), t);
    const std::vector<sql::Table*> tables = m_data->tables();
    // mid(6) drops "ZTable", so "ZTable6" gives 6 and index 5: tables() lists the components in
    // the order of their numbers.
    QCOMPARE(tables.at(component.mid(6).toInt() - 1), t);
}

void DataModuleTest::querySlots_data() {
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("source");
    // Slots whose number ends in 0 pair with a DSQ source; every other slot pairs with a DS
    // source.
    const char* const pairs[][2] = {{"ZQ10", "DSQ10"}, {"ZQ11", "DS11"},  {"ZQ12", "DS12"},
                                    {"ZQ13", "DS13"},  {"ZQ20", "DSQ20"}, {"ZQ22", "DS22"},
                                    {"ZQ23", "DS23"},  {"ZQ30", "DSQ30"}, {"ZQ31", "DS31"},
                                    {"ZQ32", "DS32"},  {"ZQ33", "DS33"},  {"ZQ50", "DSQ50"},
                                    {"ZQ51", "DS51"},  {"ZQ52", "DS52"},  {"ZQ60", "DSQ60"},
                                    {"ZQ61", "DS61"},  {"ZQ70", "DSQ70"}, {"ZQ71", "DS71"},
                                    {"ZQ80", "DSQ80"}, {"ZQ81", "DS81"},  {"ZQ82", "DS82"}};
    for (const auto& pair : pairs)
        QTest::newRow(pair[0]) << QString::fromLatin1(pair[0]) << QString::fromLatin1(pair[1]);
}

void DataModuleTest::querySlots() {
    QFETCH(QString, slot);
    QFETCH(QString, source);
    auto* q = qobject_cast<sql::Query*>(m_data->component(slot));
    QVERIFY(q);
    QCOMPARE(q->name(), slot);
    // Holds only because this runs before the tests below that set SQL on ZQ20, ZQ22, ZQ30, ZQ61
    // and ZQ71 of the shared module.
    QVERIFY(!q->active());
    QVERIFY(q->sqlText().isEmpty());
    const auto* ds = m_data->findChild<sql::DataSource*>(source);
    QVERIFY(ds);
    QCOMPARE(&ds->dataset(), q);
}

void DataModuleTest::startUpOpensTheEightTables() {
    // Written before the module is built, so the row is there when its tables first open.
    fixture(QStringLiteral("INSERT INTO berlo (bNev, bDij) VALUES ('Vadásztársaság', 1200.5)"));
    TData data;
    data.ZCon1.connect();
    // Closing first makes every open() below start from a closed table, whatever construction left
    // open.
    for (sql::Table* t : data.tables())
        t->close();
    for (sql::Table* t : data.tables())
        t->open();
    for (sql::Table* t : data.tables())
        QVERIFY2(t->active(), qPrintable(t->name()));
    QCOMPARE(data.ZTable4->recordCount(), 1);
    QCOMPARE(data.ZTable4->fieldByName(QStringLiteral("bNev")).asString(),
             QStringLiteral("Vadásztársaság"));
    // 1200.5 is read as text with a decimal comma and two decimals.
    QCOMPARE(data.ZTable4->fieldByName(QStringLiteral("bDij")).asString(),
             QStringLiteral("1200,50"));
    // dij was emptied by init, so its table opens at end of data.
    QVERIFY(data.ZTable6->eof());
    fixture(QStringLiteral("DELETE FROM berlo"));
}

// The data gives each row dKod = n and dFt = 10 n for n from 1 to 1000, so row index r holds dKod
// r + 1.
void DataModuleTest::largeTableOpensOnePage() {
    fixture(QStringLiteral("INSERT INTO dij (dKod, dBerlokod, dHkod, dEv, dFt) "
                           "SELECT seq, 1, seq, '2009', seq * 10 FROM seq_1_to_1000"));
    sql::Table& dij = *m_data->ZTable6;
    // Reopened so that the shared ZTable6 reads the rows just written.
    dij.close();
    dij.open();
    QCOMPARE(dij.loadedRows(), sql::Table::kPageSize);
    QCOMPARE(m_data->DS6->rowCount(), sql::Table::kPageSize);
    // recordCount reports all 1000 rows without loading them: the next line still sees one page.
    QCOMPARE(dij.recordCount(), 1000);
    QCOMPARE(dij.loadedRows(), sql::Table::kPageSize);

    // Moving past the page reads the next one.
    dij.setCurrentRow(sql::Table::kPageSize - 1);
    QCOMPARE(dij.fieldByName(QStringLiteral("dKod")).asInteger(), sql::Table::kPageSize);
    dij.next();
    QVERIFY(!dij.eof());
    QCOMPARE(dij.fieldByName(QStringLiteral("dKod")).asInteger(), sql::Table::kPageSize + 1);
    QCOMPARE(dij.loadedRows(), 2 * sql::Table::kPageSize);
    QCOMPARE(m_data->DS6->rowCount(), 2 * sql::Table::kPageSize);

    // Rows up to and including the current one, then one more for each next() until the end.
    int rows = dij.currentRow() + 1;
    for (dij.next(); !dij.eof(); dij.next())
        ++rows;
    QCOMPARE(rows, 1000);
    // The last row has dFt = 1000 × 10, read with four decimals.
    QCOMPARE(dij.fieldByName(QStringLiteral("dFt")).asString(), QStringLiteral("10000,0000"));
    dij.close();
}

void DataModuleTest::codesSortAsNumbers_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("code");
    QTest::newRow("lots") << "hrsz"
                          << "tKod";
    QTest::newRow("owners") << "tulaj"
                            << "jKod";
    QTest::newRow("shares") << "hanyad"
                            << "hKod";
    QTest::newRow("payments") << "kifiz"
                              << "kKod";
    QTest::newRow("voucher numbers") << "kifiz"
                                     << "kBizszam";
}

// The table and column names come from the data rows and go into the SQL text; only the value is a
// parameter.
void DataModuleTest::codesSortAsNumbers() {
    QFETCH(QString, table);
    QFETCH(QString, code);
    // Table and column names are this test's own constants.
    for (const char* value : {"9", "10", "2", "100"}) {
        sql::Query& q = *m_data->ZQ22;
        q.setSql({QStringLiteral("INSERT INTO %1 (%2) VALUES (:p1)").arg(table, code)});
        q.setParamText(QStringLiteral("p1"), QString::fromLatin1(value));
        q.execSql();
    }
    // The code of a new row: the last one in code order, plus 1.
    sql::Query& q = *m_data->ZQ20;
    q.setSql(
        {QStringLiteral("SELECT * FROM %1").arg(table), QStringLiteral("ORDER BY %1").arg(code)});
    q.open();
    QStringList order;
    for (q.first(); !q.eof(); q.next())
        order << q.fieldByName(code).asString();
    QCOMPARE(order, QStringList({"2", "9", "10", "100"}));
    q.last();
    // The last code in numeric order is 100, so a new row would get 101.
    QCOMPARE(conv::textToInteger(q.fieldByName(code).asString()) + 1, 101);
}

void DataModuleTest::replaceNamingAnIdentifierChangesThatRow_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("field");
    QTest::newRow("lot") << "hrsz"
                         << "IDt"
                         << "tKod"
                         << "tHRSZ";
    QTest::newRow("owner") << "tulaj"
                           << "IDj"
                           << "jKod"
                           << "jNeve";
    QTest::newRow("share") << "hanyad"
                           << "IDh"
                           << "hKod"
                           << "hJogcim";
}

void DataModuleTest::replaceNamingAnIdentifierChangesThatRow() {
    QFETCH(QString, table);
    QFETCH(QString, id);
    QFETCH(QString, code);
    QFETCH(QString, field);
    sql::Query& q = *m_data->ZQ22;
    for (int i = 1; i <= 3; ++i) {
        // The identifier is not given, so the database assigns one to each of the codes 1 to 3.
        q.setSql({QStringLiteral("INSERT INTO %1 (%2, %3)").arg(table, code, field),
                  QStringLiteral("VALUES (:p1, :p2)")});
        q.setParamInteger(QStringLiteral("p1"), i);
        q.setParamText(QStringLiteral("p2"), QStringLiteral("régi %1").arg(i));
        q.execSql();
    }
    // Read through the admin connection, so the value is what any client sees.
    const QString secondId =
        adminValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 2").arg(id, table, code));

    // Naming row 2's existing identifier makes REPLACE change that row: the count stays 3, the
    // identifier is kept, and row 3 keeps "régi 3".
    q.setSql({QStringLiteral("REPLACE INTO %1 (%2, %3, %4)").arg(table, id, code, field),
              QStringLiteral("VALUES (:p0, :p1, :p2)")});
    q.setParamText(QStringLiteral("p0"), secondId);
    q.setParamText(QStringLiteral("p1"), QStringLiteral("2"));
    q.setParamText(QStringLiteral("p2"), QStringLiteral("új érték"));
    q.execSql();

    QCOMPARE(adminValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), QStringLiteral("3"));
    QCOMPARE(adminValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 2").arg(id, table, code)),
             secondId);
    QCOMPARE(adminValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 2").arg(field, table, code)),
             QStringLiteral("új érték"));
    QCOMPARE(adminValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 3").arg(field, table, code)),
             QStringLiteral("régi 3"));
}

void DataModuleTest::rowsInsertedWithoutACodeCompareBelowZero_data() {
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("update");
    QTest::addColumn<QString>("check");
    QTest::newRow("prescription run")
        << "INSERT INTO dij (dBerlokod, dHkod, dFt) SELECT hBERLOkod, hKod, hDij FROM hanyad"
        << "UPDATE dij SET dKod = IDd WHERE  dKod < \"0\""
        << "SELECT COUNT(*) FROM dij WHERE dKod = IDd";
    QTest::newRow("principals without an agent")
        << "INSERT INTO meghatalm (mMzoKod, mHrszKod, mBerlokod, mHkod) "
           "SELECT hNevKod, hHrszKod, hBerloKod, hKod FROM hanyad"
        << "UPDATE meghatalm SET mMzottKod = 77 WHERE mMzottKod < \"0\""
        << "SELECT COUNT(*) FROM meghatalm WHERE mMzottKod = 77";
}

void DataModuleTest::rowsInsertedWithoutACodeCompareBelowZero() {
    QFETCH(QString, insert);
    QFETCH(QString, update);
    QFETCH(QString, check);
    // Two shares, so each run of the insert adds two rows.
    fixture(QStringLiteral("INSERT INTO hanyad (hKod, hHRSZkod, hNEVkod, hBERLOkod, hDij) "
                           "VALUES (1, 1, 5, 1, 1500), (2, 1, 6, 1, 2500)"));
    sql::Query& q = *m_data->ZQ61;
    q.setSql({insert});
    q.execSql();
    QCOMPARE(q.rowsAffected(), 2u);
    q.setSql({update});
    q.execSql();
    QCOMPARE(q.rowsAffected(), 2u);
    QCOMPARE(adminValue(check), QStringLiteral("2"));
    // A second run touches only its own rows.
    q.setSql({insert});
    q.execSql();
    q.setSql({update});
    q.execSql();
    // Four rows now exist, but the update affects only the two from this run; the first two no
    // longer compare below "0".
    QCOMPARE(q.rowsAffected(), 2u);
}

void DataModuleTest::transactionsAreStatementsThroughASlot() {
    sql::Query& q = *m_data->ZQ71;
    // p1 fills both kKod and kBizszam.
    const auto insertPayment = [&q](int code) {
        q.setSql({QStringLiteral("INSERT INTO kifiz (kKod, kNevKod, kDatum, kKiFt, kBizszam)"),
                  QStringLiteral("VALUES (:p1, 1, :p2, 1500, :p1)")});
        q.setParamInteger(QStringLiteral("p1"), code);
        q.setParamDate(QStringLiteral("p2"), QDate(2009, 3, 7));
        q.execSql();
    };
    const auto run = [&q](const char* statement) {
        q.setSql({QString::fromLatin1(statement)});
        q.execSql();
    };

    run("START TRANSACTION");
    insertPayment(1);
    run("ROLLBACK");
    // The admin connection counts only committed rows; after ROLLBACK there are none.
    QCOMPARE(adminValue(QStringLiteral("SELECT COUNT(*) FROM kifiz")), QStringLiteral("0"));

    run("START TRANSACTION");
    insertPayment(2);
    run("COMMIT");
    QCOMPARE(adminValue(QStringLiteral("SELECT kKod FROM kifiz")), QStringLiteral("2"));

    // Outside a transaction every statement commits by itself.
    insertPayment(3);
    // Row 3 commits on its own, so the count is 2: the committed row 2 and row 3.
    QCOMPARE(adminValue(QStringLiteral("SELECT COUNT(*) FROM kifiz")), QStringLiteral("2"));
}

void DataModuleTest::gridsAndLabelsFollowTheSlotsCurrentRow() {
    fixture(QStringLiteral("INSERT INTO tulaj (jKod, jNeve) VALUES (1, 'Ács Béla'), "
                           "(2, 'Kovács Anna'), (3, 'Őri Ödön'), (4, 'Szabó Éva')"));
    sql::Query& owners = *m_data->ZQ30;
    // Sorted by name the rows are Ács Béla, Kovács Anna, Őri Ödön and Szabó Éva, so index 2 is Őri
    // Ödön.
    owners.setSql({QStringLiteral("SELECT * FROM tulaj"), QStringLiteral("ORDER BY jNeve")});
    owners.open();

    // Two windows' grids, a navigator and a label on the one data source.
    QWidget window;
    // Each view is a child of window and is destroyed with it at the end of the test.
    auto* left = new app::DbGrid(&window);
    auto* right = new app::DbGrid(&window);
    auto* navigator = new app::DbNavigator(&window);
    auto* label = new app::DbText(&window);
    left->setGeometry(0, 0, 300, 200);
    right->setGeometry(300, 0, 300, 200);
    navigator->setGeometry(0, 210, 200, 30);
    label->setGeometry(210, 210, 200, 30);
    const std::vector<app::GridColumn> columns{{QStringLiteral("jNeve"), QStringLiteral("Név")},
                                               {QStringLiteral("jKod"), QStringLiteral("Kód")}};
    left->setDataSource(m_data->DSQ30, columns);
    right->setDataSource(m_data->DSQ30, columns);
    navigator->setDataSource(m_data->DSQ30);
    label->setField(m_data->DSQ30, QStringLiteral("jNeve"));
    window.resize(620, 250);
    window.show();
    // Waiting for exposure gives the grids real geometry, so visualRect below points at a visible
    // cell.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(left->currentIndex().row(), 0);
    QCOMPARE(right->currentIndex().row(), 0);
    QCOMPARE(label->text(), QStringLiteral("Ács Béla"));

    // A click in one grid moves the slot, the other grid and the label.
    const QRect third = left->visualRect(left->model()->index(2, 0));
    QTest::mouseClick(left->viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(owners.currentRow(), 2);
    QCOMPARE(right->currentIndex().row(), 2);
    QCOMPARE(label->text(), QStringLiteral("Őri Ödön"));

    // The navigator and the code move it the same way.
    QTest::mouseClick(navigator->findChild<QToolButton*>(QStringLiteral("Next")), Qt::LeftButton);
    QCOMPARE(owners.fieldByName(QStringLiteral("jNeve")).asString(), QStringLiteral("Szabó Éva"));
    QCOMPARE(left->currentIndex().row(), 3);
    QCOMPARE(right->currentIndex().row(), 3);
    // Lower-case "kov" finds "Kovács Anna" at row 1, and every view follows.
    QVERIFY(owners.locate(QStringLiteral("jNeve"), QStringLiteral("kov")));
    QCOMPARE(left->currentIndex().row(), 1);
    QCOMPARE(right->currentIndex().row(), 1);
    QCOMPARE(label->text(), QStringLiteral("Kovács Anna"));

    // Reopened by another window: every view is on the new first row.
    owners.close();
    // In descending code order the first row is jKod 4, Szabó Éva.
    owners.setSql({QStringLiteral("SELECT * FROM tulaj"), QStringLiteral("ORDER BY jKod DESC")});
    owners.open();
    QCOMPARE(left->currentIndex().row(), 0);
    QCOMPARE(right->model()->data(right->model()->index(0, 0)).toString(),
             QStringLiteral("Szabó Éva"));
    QCOMPARE(label->text(), QStringLiteral("Szabó Éva"));
    owners.close();
}

TAVRELO_TEST_MAIN(DataModuleTest)
#include "tst_data_module.moc"

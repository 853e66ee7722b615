// The register's schema on a real server: types, defaults, indexes, collation, rights, re-runs.
#include "schema/AdminConnection.h"
#include "schema/Error.h"
#include "schema/Schema.h"
#include "sql/Settings.h"
#include "testsupport/TestDatabase.h"

#include <QtTest>

namespace {
// Every test works in this database, which init() makes afresh before each test function and each
// data row.
const QString database = QStringLiteral("t_schema");

// "table.column" -> {type, default} for every column of the test database.
QHash<QString, QStringList> columnsOfDatabase() {
    // Keyed by "table.column"; row.mid(1) keeps the type and the default. A column the schema
    // lacks is simply absent, so value() in columns() yields an empty list.
    QHash<QString, QStringList> columns;
    for (const QStringList& row : testsupport::adminQuery(QStringLiteral(
             "SELECT CONCAT(TABLE_NAME, '.', COLUMN_NAME), COLUMN_TYPE, COLUMN_DEFAULT "
             "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()")))
        columns.insert(row.at(0), row.mid(1));
    return columns;
}

// The program's own login: its user with no password, by TCP as in production.
setup::AdminLogin appLogin() {
    const sql::Settings settings = sql::Settings::fromEnvironment();
    setup::AdminLogin login;
    login.host = QStringLiteral("127.0.0.1");
    login.port = settings.port;
    login.user = settings.user;
    return login;
}
} // namespace

class SchemaTest : public QObject {
    Q_OBJECT

private slots:
    // The tests below expect the register's tables to exist already and to hold no rows;
    // secondRunKeepsRowsAndAddsOnlyWhatIsMissing counts on the schema having been made once, so
    // its own call is the second run.
    void init() { testsupport::useFreshDatabase(database); }

    void everyTableIsInnoDbWithHungarianCollation();
    void columns_data();
    void columns();
    void indexedColumns();
    void secondRunKeepsRowsAndAddsOnlyWhatIsMissing();
    void ownersSortInHungarianOrder();
    void programUserReachesOnlyItsDatabase_data();
    void programUserReachesOnlyItsDatabase();
    void autoIdentifierIsThePrimaryKeyAndReplaceKeepsOneRow();
};

// Besides engine and collation of each table, the sorted names must equal setup::registerTables(),
// so an extra or a missing table fails too. The database's default collation is checked separately
// from the tables' own.
void SchemaTest::everyTableIsInnoDbWithHungarianCollation() {
    const QList<QStringList> rows = testsupport::adminQuery(
        QStringLiteral("SELECT TABLE_NAME, ENGINE, TABLE_COLLATION FROM information_schema.TABLES "
                       "WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME"));
    QStringList names;
    for (const QStringList& row : rows) {
        names << row.at(0);
        QCOMPARE(row.at(1), QStringLiteral("InnoDB"));
        QCOMPARE(row.at(2), QStringLiteral("utf8mb4_hungarian_ci"));
    }
    QStringList expected = setup::registerTables();
    expected.sort();
    QCOMPARE(names, expected);
    QCOMPARE(testsupport::adminValue(
                 QStringLiteral("SELECT DEFAULT_COLLATION_NAME FROM information_schema.SCHEMATA "
                                "WHERE SCHEMA_NAME = DATABASE()")),
             QStringLiteral("utf8mb4_hungarian_ci"));
}

// Each row names one column with its expected COLUMN_TYPE and COLUMN_DEFAULT; two rows expect a
// default of -1 instead of NULL.
void SchemaTest::columns_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("defaultValue"); // as information_schema shows it

    QTest::newRow("lot code is a number") << "hrsz"
                                          << "tKod"
                                          << "int(11)"
                                          << "NULL";
    QTest::newRow("lot area, 4 decimals") << "hrsz"
                                          << "tHA"
                                          << "decimal(14,4)"
                                          << "NULL";
    QTest::newRow("lot AK, 2 decimals") << "hrsz"
                                        << "tAK"
                                        << "decimal(14,2)"
                                        << "NULL";
    QTest::newRow("denominator") << "hrsz"
                                 << "tHanyad"
                                 << "bigint(20)"
                                 << "NULL";
    QTest::newRow("owner postcode is text") << "tulaj"
                                            << "jIrszam"
                                            << "varchar(10)"
                                            << "NULL";
    QTest::newRow("share numerator") << "hanyad"
                                     << "hHanyada"
                                     << "bigint(20)"
                                     << "NULL";
    QTest::newRow("share fee") << "hanyad"
                               << "hDij"
                               << "decimal(16,4)"
                               << "NULL";
    QTest::newRow("agent defaults below zero") << "meghatalm"
                                               << "mMzottKod"
                                               << "int(11)"
                                               << "-1";
    QTest::newRow("prescription code defaults below zero") << "dij"
                                                           << "dKod"
                                                           << "int(11)"
                                                           << "-1";
    QTest::newRow("prescription year is text") << "dij"
                                               << "dEv"
                                               << "varchar(10)"
                                               << "NULL";
    QTest::newRow("payment date") << "kifiz"
                                  << "kDatum"
                                  << "date"
                                  << "NULL";
    QTest::newRow("payment whole forints") << "kifiz"
                                           << "kKiFt"
                                           << "int(11)"
                                           << "NULL";
    QTest::newRow("voucher number is a number") << "kifiz"
                                                << "kBizszam"
                                                << "int(11)"
                                                << "NULL";
    QTest::newRow("work table fee") << "egyenleg"
                                    << "edFt"
                                    << "decimal(16,4)"
                                    << "NULL";
    QTest::newRow("lessee tax") << "berlo"
                                << "bAdo"
                                << "decimal(6,2)"
                                << "NULL";
}

// The size check comes first: for a column that does not exist found is empty, and at(0) would
// read past its end.
void SchemaTest::columns() {
    QFETCH(QString, table);
    QFETCH(QString, name);
    const QStringList found = columnsOfDatabase().value(table + QLatin1Char('.') + name);
    QCOMPARE(found.size(), 2);
    QTEST(found.at(0), "type");
    QTEST(found.at(1), "defaultValue");
}

// Every index, with its columns in order, and none beside them.
void SchemaTest::indexedColumns() {
    const QList<QStringList> rows = testsupport::adminQuery(
        QStringLiteral("SELECT CONCAT(TABLE_NAME, '.', INDEX_NAME, ' (', "
                       "GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX SEPARATOR ', '), ')') "
                       "FROM information_schema.STATISTICS "
                       "WHERE TABLE_SCHEMA = DATABASE() AND INDEX_NAME <> 'PRIMARY' "
                       "GROUP BY TABLE_NAME, INDEX_NAME ORDER BY 1"));
    QStringList indexes;
    for (const QStringList& row : rows)
        indexes << row.first();
    QStringList expected{"hrsz.ix_tKod (tKod)",
                         "hrsz.ix_tHRSZ_list (tHRSZ, tKod, tTelepules, tFekves, tHA, tAK, "
                         "tHanyad, tMegjegyzes, tBERLOkod, tMuvag, tMo)",
                         "hrsz.ix_tKod_area (tKod, tHA, tTelepules, tHRSZ, tMuvag)",
                         "tulaj.ix_jKod (jKod)",
                         "tulaj.ix_jNeve_list (jNeve, jKod, jSzul, jAnyja, jIrszam, jHelyseg, "
                         "jUtca, jAdoazon, jMegjegyzes, jBERLOkod)",
                         "hanyad.ix_hKod (hKod)",
                         "hanyad.ix_hHRSZkod (hHRSZkod)",
                         "hanyad.ix_hNEVkod (hNEVkod)",
                         "hanyad.ix_hNEVkod_shares (hNEVkod, hKod, hHRSZkod, hHanyada, "
                         "hHanyad, hBERLOkod)",
                         "meghatalm.ix_mMzottKod (mMzottKod)",
                         "meghatalm.ix_mMzoKod (mMzoKod)",
                         "meghatalm.ix_mHrszKod (mHrszKod)",
                         "meghatalm.ix_mHkod (mHkod)",
                         "dij.ix_dKod (dKod)",
                         "dij.ix_dHkod_dEv_dFt (dHkod, dEv, dFt)",
                         "dij.ix_dEv (dEv)",
                         "kifiz.ix_kKod (kKod)",
                         "kifiz.ix_kNevKod (kNevKod)",
                         "kifiz.ix_kDatum (kDatum)",
                         "kifiz.ix_kBizszam (kBizszam)",
                         "egyenleg.ix_ejNevkod (ejNevkod)",
                         "egyenleg.ix_edHkod (edHkod)",
                         "egyenleg.ix_ekKod (ekKod)"};
    expected.sort();
    indexes.sort();
    QCOMPARE(indexes, expected);
}

// Rows are added and one index is dropped before createSchema runs again: it must report exactly
// that index as created and nothing else, and a third run must report nothing. The rows survive;
// the dij row, inserted without dKod, reads back as "-1 1234.5000", showing the default of -1 and
// the four decimal places of dFt.
void SchemaTest::secondRunKeepsRowsAndAddsOnlyWhatIsMissing() {
    testsupport::adminExec(QStringLiteral(
        "INSERT INTO tulaj (jKod, jNeve) VALUES (1, 'Kovács Éva'), (2, 'Szűcs Ödön');"
        "INSERT INTO dij (dHkod, dEv, dFt) VALUES (7, '2009', 1234.5);"
        "DROP INDEX ix_jNeve_list ON tulaj"));
    const setup::AdminConnection admin(testsupport::adminLogin());
    const QString user = sql::Settings::fromEnvironment().user;

    const std::vector<setup::Created> second = setup::createSchema(admin, database, user);
    QCOMPARE(second.size(), size_t(1));
    QVERIFY(second.front() ==
            (setup::Created{setup::Created::Kind::Index, QStringLiteral("tulaj.ix_jNeve_list")}));
    QVERIFY(setup::createSchema(admin, database, user).empty());

    QCOMPARE(testsupport::adminValue(QStringLiteral(
                 "SELECT GROUP_CONCAT(jNeve ORDER BY jKod SEPARATOR '|') FROM tulaj")),
             QStringLiteral("Kovács Éva|Szűcs Ödön"));
    QCOMPARE(testsupport::adminValue(QStringLiteral("SELECT CONCAT(dKod, ' ', dFt) FROM dij")),
             QStringLiteral("-1 1234.5000"));
}

// The rows go in scrambled by code, so the expected string can only come from the ORDER BY on
// jNeve under the table's collation.
void SchemaTest::ownersSortInHungarianOrder() {
    testsupport::adminExec(QStringLiteral(
        "INSERT INTO tulaj (jKod, jNeve) VALUES (1, 'Ürge'), (2, 'Ozsvár'), (3, 'Ödön'), "
        "(4, 'Őr'), (5, 'Ábel'), (6, 'Ott'), (7, 'Uzsoki'), (8, 'Aba'), (9, 'Ölyv')"));
    // Ö, Ő and Ü are letters of their own after O and U; Á sorts with A.
    QCOMPARE(testsupport::adminValue(QStringLiteral(
                 "SELECT GROUP_CONCAT(jNeve ORDER BY jNeve SEPARATOR ' ') FROM tulaj")),
             QStringLiteral("Aba Ábel Ott Ozsvár Ödön Ölyv Őr Uzsoki Ürge"));
}

// The same check runs once over TCP and once over the local socket, as the server may grant the
// user differently by host.
void SchemaTest::programUserReachesOnlyItsDatabase_data() {
    QTest::addColumn<bool>("byTcp");
    QTest::newRow("TCP 127.0.0.1") << true;
    QTest::newRow("local socket") << false;
}

// For the socket row the host is cleared and the admin login's socket used, so the same user
// connects locally. t_schema_other is created with IF NOT EXISTS because init() renews only
// t_schema and the database is left from the first row. The user must be able to write and read
// its own database, while switching to the other one must fail with server code 1044; if it
// succeeds, QFAIL ends the test.
void SchemaTest::programUserReachesOnlyItsDatabase() {
    QFETCH(bool, byTcp);
    setup::AdminLogin login = appLogin();
    if (!byTcp) {
        login.host.clear();
        login.socket = testsupport::adminLogin().socket;
    }
    testsupport::adminExec(QStringLiteral("CREATE DATABASE IF NOT EXISTS t_schema_other"));

    const setup::AdminConnection app(login);
    app.useDatabase(database);
    app.exec(QStringLiteral("INSERT INTO hrsz (tKod, tHRSZ) VALUES (1, '012/3')"));
    QCOMPARE(app.query(QStringLiteral("SELECT COUNT(*) FROM hrsz")).first().first(),
             QStringLiteral("1"));
    try {
        app.useDatabase(QStringLiteral("t_schema_other"));
        QFAIL("the program's user reached another database");
    } catch (const setup::Error& e) {
        QCOMPARE(e.serverCode(), 1044u); // access denied to database
    }
}

// The first insert gets IDt 1 and 2; REPLACE with IDt 1 deletes the row holding that key and
// writes the new one, giving "1:1/a,2:2" rather than three rows. The last check reads the first
// value of a descending sort: as numbers 10 comes first, as text it would be 9.
void SchemaTest::autoIdentifierIsThePrimaryKeyAndReplaceKeepsOneRow() {
    testsupport::adminExec(
        QStringLiteral("INSERT INTO hrsz (tKod, tHRSZ) VALUES (9, '1'), (10, '2');"
                       "REPLACE INTO hrsz (IDt, tKod, tHRSZ) VALUES (1, 9, '1/a')"));
    QCOMPARE(testsupport::adminValue(QStringLiteral(
                 "SELECT GROUP_CONCAT(CONCAT(IDt, ':', tHRSZ) ORDER BY IDt) FROM hrsz")),
             QStringLiteral("1:1/a,2:2"));
    // Codes sort as numbers: 9 before 10.
    QCOMPARE(testsupport::adminValue(QStringLiteral("SELECT tKod FROM hrsz ORDER BY tKod DESC")),
             QStringLiteral("10"));
}

QTEST_GUILESS_MAIN(SchemaTest)
#include "tst_schema.moc"

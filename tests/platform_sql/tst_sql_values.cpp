// Values through the database component layer: typed parameters, Windows-1250 texts, the
// server's strict mode, one statement per text, and fields read back as the windows read them.
#include "conv/Conventions.h"
#include "sql/Connection.h"
#include "sql/Error.h"
#include "sql/Query.h"
#include "testsupport/TestDatabase.h"

#include <QtTest>
#include <memory>
#include <mysqld_error.h>

using testsupport::adminValue;

// Every test shares one connection and one slot, both created in initTestCase and used by every
// test in turn, so each test starts from whatever state init leaves behind.
class SqlValuesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void textParameterIsStoredUnchanged_data();
    void textParameterIsStoredUnchanged();
    void parameterMarksInsideQuotesAreText();
    void numbersTravelAsNumbersWhateverTheSeparator();
    void dateParameterIsADate();
    void unsetParameterIsNull();
    void hungarianLettersRoundTrip_data();
    void hungarianLettersRoundTrip();
    void hungarianLettersInTheTextAndFromOtherClients();
    void characterOutsideTheCodePageIsRefused_data();
    void characterOutsideTheCodePageIsRefused();
    void tooLongValueIsRefusedNotCut();
    void oneStatementPerText_data();
    void oneStatementPerText();
    void serverErrorCarriesCodeAndMessage();
    void fieldsReadAsTheWindowsReadThem();
    void fieldNamesIgnoreCase();

private:
    // Valid only between initTestCase and cleanupTestCase, because m_slot is null before and after
    // them.
    sql::Query& slot() { return *m_slot; }
    // Changes the tables as another client would.
    void fixture(const QString& sql) { testsupport::adminExec(sql); }

    std::unique_ptr<sql::Connection> m_connection;
    // Built on *m_connection. It is declared after the connection so it is destroyed first, and
    // cleanupTestCase resets the two in the same order.
    std::unique_ptr<sql::Query> m_slot;
};

// Runs once before every test. The process-wide conventions must be installed first, because later
// tests compare texts written with the decimal comma.
void SqlValuesTest::initTestCase() {
    // The program runs with the decimal comma: numbers must still travel as numbers.
    conv::installProcessWide();
    testsupport::useFreshDatabase(QStringLiteral("t_platform_sql_values"));
    m_connection = std::make_unique<sql::Connection>();
    m_slot = std::make_unique<sql::Query>(*m_connection, QStringLiteral("ZQ10"));
}

void SqlValuesTest::init() {
    // The slot is shared, so a result set or statement left open by the previous test or data row
    // is dropped here. init runs again before each data row.
    slot().close();
    slot().clearSql();
    // Several statements in one text go through the admin path, which accepts them. The slot
    // refuses this form, as oneStatementPerText checks.
    fixture(QStringLiteral("DELETE FROM hrsz; DELETE FROM tulaj; DELETE FROM kifiz"));
}

void SqlValuesTest::cleanupTestCase() {
    m_slot.reset();
    m_connection.reset();
    // Undoes installProcessWide, so the decimal comma does not outlive the test case.
    conv::resetToDefaults();
}

// Each row is a text that could break the statement if it were spliced into the SQL: quotes,
// backslashes, two injection attempts, a parameter mark, LIKE wildcards, and an empty string.
void SqlValuesTest::textParameterIsStoredUnchanged_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("apostrophe") << QStringLiteral("O'Brien 12/3");
    QTest::newRow("double quote") << QStringLiteral("\"idézet\"");
    QTest::newRow("backslash") << QStringLiteral("C:\\út\\");
    QTest::newRow("injection") << QStringLiteral("'; DROP TABLE hrsz; --");
    QTest::newRow("quote backslash mix") << QStringLiteral("\\'; DELETE FROM hrsz; #\"");
    QTest::newRow("parameter mark") << QStringLiteral(":p1");
    QTest::newRow("like wildcards") << QStringLiteral("%_");
    QTest::newRow("empty") << QString();
}

void SqlValuesTest::textParameterIsStoredUnchanged() {
    QFETCH(QString, text);
    slot().setSql({QStringLiteral("INSERT INTO hrsz (tKod, tHRSZ, tTelepules)"),
                   QStringLiteral("VALUES (:p0, :p1, :p2)")});
    // tKod gets the text "1", yet it reads back with asInteger as 1 below, so the server converts
    // the text to the column's number.
    slot().setParamText(QStringLiteral("p0"), QStringLiteral("1"));
    slot().setParamText(QStringLiteral("p1"), text);
    slot().setParamText(QStringLiteral("p2"), QStringLiteral("Tavrelo"));
    slot().execSql();

    QCOMPARE(adminValue(QStringLiteral("SELECT COUNT(*) FROM hrsz")), QStringLiteral("1"));
    QCOMPARE(adminValue(QStringLiteral("SELECT tHRSZ FROM hrsz")), text);
    QCOMPARE(adminValue(QStringLiteral("SELECT tTelepules FROM hrsz")), QStringLiteral("Tavrelo"));

    // Read back through a slot, found by the same text as a parameter.
    slot().close();
    // Finding the row with = and the same parameter shows the stored bytes equal the sent ones.
    // The wildcard row does not act as a pattern here, because this is = and not LIKE.
    slot().setSql({QStringLiteral("SELECT tKod, tHRSZ FROM hrsz WHERE tHRSZ = :p1")});
    slot().setParamText(QStringLiteral("p1"), text);
    slot().open();
    QVERIFY(!slot().eof());
    QCOMPARE(slot().fieldByName(QStringLiteral("tHRSZ")).asString(), text);
    QCOMPARE(slot().fieldByName(QStringLiteral("tKod")).asInteger(), 1);
}

void SqlValuesTest::parameterMarksInsideQuotesAreText() {
    slot().setSql({QStringLiteral("SELECT ':p1' AS a, \":p2\" AS b, :p1 AS c -- :p3"),
                   QStringLiteral("/* :p4 */")});
    slot().setParamText(QStringLiteral("p1"), QStringLiteral("érték"));
    slot().open();
    QCOMPARE(slot().fieldByName(QStringLiteral("a")).asString(), QStringLiteral(":p1"));
    QCOMPARE(slot().fieldByName(QStringLiteral("b")).asString(), QStringLiteral(":p2"));
    QCOMPARE(slot().fieldByName(QStringLiteral("c")).asString(), QStringLiteral("érték"));
}

void SqlValuesTest::numbersTravelAsNumbersWhateverTheSeparator() {
    // Checks the precondition that initTestCase switched the process to the decimal comma. Without
    // it, this test would prove nothing about the separator.
    QCOMPARE(conv::decimalSeparator(), QLatin1Char(','));
    slot().setSql({QStringLiteral("INSERT INTO hrsz (tKod, tHRSZ, tHA, tAK, tHanyad)"),
                   QStringLiteral("VALUES (:p0, 'x', :p1, :p2, :p3)")});
    slot().setParamInteger(QStringLiteral("p0"), 7);
    slot().setParamFloat(QStringLiteral("p1"), 12.5);
    slot().setParamFloat(QStringLiteral("p2"), -0.25);
    // 1234567890123 is larger than a 32-bit integer, so the integer parameter must carry 64 bits.
    slot().setParamInteger(QStringLiteral("p3"), 1234567890123LL);
    slot().execSql();
    QCOMPARE(slot().rowsAffected(), 1u);

    // adminValue returns the server's own text, so it shows the dot and the column's full scale
    // (12.5000), not the program's comma.
    QCOMPARE(adminValue(QStringLiteral("SELECT tHA FROM hrsz")), QStringLiteral("12.5000"));
    QCOMPARE(adminValue(QStringLiteral("SELECT tAK FROM hrsz")), QStringLiteral("-0.25"));
    QCOMPARE(adminValue(QStringLiteral("SELECT tHanyad FROM hrsz")),
             QStringLiteral("1234567890123"));
    QCOMPARE(adminValue(QStringLiteral("SELECT tKod FROM hrsz")), QStringLiteral("7"));

    // A number parameter compares and computes as a number on the server.
    slot().setSql({QStringLiteral("SELECT tHA * :p1 AS twice, tHA > :p2 AS bigger,"),
                   QStringLiteral("  :p3 + 1 AS nextCode FROM hrsz WHERE tKod = :p3")});
    // Worked numbers: 12.5 * 2.0 = 25.0, 12.5 > 12.4 gives 1, and 7 + 1 = 8. The WHERE finds the
    // row only because p3 compares as the number 7.
    slot().setParamFloat(QStringLiteral("p1"), 2.0);
    slot().setParamFloat(QStringLiteral("p2"), 12.4);
    slot().setParamInteger(QStringLiteral("p3"), 7);
    slot().open();
    QVERIFY(!slot().eof());
    QCOMPARE(slot().fieldByName(QStringLiteral("twice")).asFloat(), 25.0);
    QCOMPARE(slot().fieldByName(QStringLiteral("bigger")).asInteger(), 1);
    QCOMPARE(slot().fieldByName(QStringLiteral("nextCode")).asInteger(), 8);
    QCOMPARE(slot().fieldByName(QStringLiteral("nextCode")).asString(), QStringLiteral("8"));
}

void SqlValuesTest::dateParameterIsADate() {
    const QDate day(2009, 3, 7);
    slot().setSql({QStringLiteral("INSERT INTO kifiz (kKod, kNevKod, kDatum, kKiFt, kBizszam)"),
                   QStringLiteral("VALUES (1, 1, :p1, 1500, 1)")});
    slot().setParamDate(QStringLiteral("p1"), day);
    slot().execSql();
    QCOMPARE(adminValue(QStringLiteral("SELECT kDatum FROM kifiz")), QStringLiteral("2009-03-07"));

    slot().setSql({QStringLiteral("SELECT kDatum, DATEDIFF(:p2, kDatum) AS days FROM kifiz"),
                   QStringLiteral("WHERE kDatum BETWEEN :p1 AND :p2")});
    slot().setParamDate(QStringLiteral("p1"), day);
    // day + 31 is 2009-04-07, so DATEDIFF gives 31. BETWEEN includes its lower bound, so the row
    // dated exactly day matches.
    slot().setParamDate(QStringLiteral("p2"), day.addDays(31));
    slot().open();
    QVERIFY(!slot().eof());
    QCOMPARE(slot().fieldByName(QStringLiteral("days")).asInteger(), 31);
    // As text, a date field reads in the dotted form the windows show, while value() still gives a
    // QDate.
    QCOMPARE(slot().fieldByName(QStringLiteral("kDatum")).asString(), QStringLiteral("2009.03.07"));
    QCOMPARE(slot().fieldByName(QStringLiteral("kDatum")).value().toDate(), day);
}

void SqlValuesTest::unsetParameterIsNull() {
    // p5 is never set, so the server receives NULL for it and the expression yields 1.
    slot().setSql({QStringLiteral("SELECT :p5 IS NULL AS missing")});
    slot().open();
    QCOMPARE(slot().fieldByName(QStringLiteral("missing")).asInteger(), 1);
}

void SqlValuesTest::hungarianLettersRoundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("small") << QStringLiteral("á é í ó ö ő ú ü ű");
    QTest::newRow("capitals") << QStringLiteral("Á É Í Ó Ö Ő Ú Ü Ű");
    QTest::newRow("sentence") << QStringLiteral("Árvíztűrő tükörfúrógép, Őri Ödön");
    // Besides the letters, the code page also holds the euro sign, the low and high double quotes,
    // the en dash and the section sign.
    QTest::newRow("euro and dashes") << QStringLiteral("€ „idézet” – §");
}

void SqlValuesTest::hungarianLettersRoundTrip() {
    QFETCH(QString, text);
    slot().setSql({QStringLiteral("INSERT INTO tulaj (jKod, jNeve) VALUES (1, :p1)")});
    slot().setParamText(QStringLiteral("p1"), text);
    slot().execSql();
    // The server holds the letters themselves, not their code-page bytes.
    QCOMPARE(adminValue(QStringLiteral("SELECT jNeve FROM tulaj WHERE jKod = 1")), text);

    slot().setSql({QStringLiteral("SELECT jNeve FROM tulaj WHERE jNeve = :p1")});
    slot().setParamText(QStringLiteral("p1"), text);
    slot().open();
    QVERIFY(!slot().eof());
    QCOMPARE(slot().fieldByName(QStringLiteral("jNeve")).asString(), text);
}

void SqlValuesTest::hungarianLettersInTheTextAndFromOtherClients() {
    const QString name = QStringLiteral("Árvíztűrő Őrs ÁÉÍÓÖŐÚÜŰ áéíóöőúüű");
    // Statements without parameters carry their letters in the code page as well.
    slot().setSql({QStringLiteral("INSERT INTO tulaj (jKod, jNeve)"),
                   QStringLiteral("VALUES (1, 'Árvíztűrő Őrs ÁÉÍÓÖŐÚÜŰ áéíóöőúüű')")});
    slot().execSql();
    // Written by another client in UTF-8.
    fixture(QStringLiteral(
        "INSERT INTO tulaj (jKod, jNeve) VALUES (2, 'Árvíztűrő Őrs ÁÉÍÓÖŐÚÜŰ áéíóöőúüű')"));
    // Row 1 came from the slot's literal text and row 2 from a UTF-8 client. One distinct binary
    // value means the server stored the same bytes for both.
    QCOMPARE(adminValue(QStringLiteral("SELECT COUNT(DISTINCT BINARY jNeve) FROM tulaj")),
             QStringLiteral("1"));

    // The literal 'ő' checks that a letter written in the statement text comes back unchanged in
    // the result as well.
    slot().setSql({QStringLiteral("SELECT jKod, jNeve, 'ő' AS letter FROM tulaj ORDER BY jKod")});
    slot().open();
    int rows = 0;
    for (slot().first(); !slot().eof(); slot().next()) {
        QCOMPARE(slot().fieldByName(QStringLiteral("jNeve")).asString(), name);
        QCOMPARE(slot().fieldByName(QStringLiteral("letter")).asString(), QStringLiteral("ő"));
        ++rows;
    }
    QCOMPARE(rows, 2);
}

void SqlValuesTest::characterOutsideTheCodePageIsRefused_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("character");
    // ✓, ŵ and the emoji are all outside Windows-1250. The error must name the offending
    // character, whether it came as a parameter or in the text.
    const QString insert = QStringLiteral("INSERT INTO tulaj (jKod, jNeve) VALUES (1, :p1)");
    QTest::newRow("check mark, parameter")
        << insert << QStringLiteral("Kovács ✓ Béla") << QStringLiteral("✓");
    QTest::newRow("w circumflex, parameter")
        << insert << QStringLiteral("ŵ") << QStringLiteral("ŵ");
    QTest::newRow("emoji, parameter")
        << insert << QStringLiteral("Kovács Béla 😀") << QStringLiteral("😀");
    QTest::newRow("check mark, in the text")
        << QStringLiteral("INSERT INTO tulaj (jKod, jNeve) VALUES (1, 'Kovács ✓ Béla')")
        << QString() << QStringLiteral("✓");
    QTest::newRow("emoji, in the text")
        << QStringLiteral("INSERT INTO tulaj (jKod, jNeve) VALUES (1, '😀')") << QString()
        << QStringLiteral("😀");
}

void SqlValuesTest::characterOutsideTheCodePageIsRefused() {
    QFETCH(QString, statement);
    QFETCH(QString, parameter);
    QFETCH(QString, character);
    slot().setSql({statement});
    slot().setParamText(QStringLiteral("p1"), parameter);
    try {
        slot().execSql();
        QFAIL("the statement ran");
    } catch (const sql::Error& e) {
        QVERIFY2(e.message().contains(character), qPrintable(e.message()));
    }
    // Nothing was stored, so the refusal left no partial row.
    QCOMPARE(adminValue(QStringLiteral("SELECT COUNT(*) FROM tulaj")), QStringLiteral("0"));

    // The connection goes on working.
    slot().setSql({QStringLiteral("INSERT INTO tulaj (jKod, jNeve) VALUES (2, :p1)")});
    slot().setParamText(QStringLiteral("p1"), QStringLiteral("Kovács Béla"));
    slot().execSql();
    QCOMPARE(adminValue(QStringLiteral("SELECT jNeve FROM tulaj")), QStringLiteral("Kovács Béla"));
}

void SqlValuesTest::tooLongValueIsRefusedNotCut() {
    // tHRSZ holds 40 characters; letters outside ASCII count as one each.
    const QString fits = QString(40, QChar(0x0151)); // ő
    slot().setSql({QStringLiteral("INSERT INTO hrsz (tKod, tHRSZ) VALUES (1, :p1)")});
    slot().setParamText(QStringLiteral("p1"), fits);
    slot().execSql();
    QCOMPARE(adminValue(QStringLiteral("SELECT tHRSZ FROM hrsz")), fits);

    slot().setSql({QStringLiteral("INSERT INTO hrsz (tKod, tHRSZ) VALUES (2, :p1)")});
    // 41 characters must raise ER_DATA_TOO_LONG under strict mode, and the value must not be
    // truncated to 40.
    slot().setParamText(QStringLiteral("p1"), fits + QLatin1Char('1'));
    try {
        slot().execSql();
        QFAIL("a value too long for its column was stored");
    } catch (const sql::Error& e) {
        QCOMPARE(e.code(), unsigned(ER_DATA_TOO_LONG));
        QVERIFY2(e.message().contains(QLatin1String("tHRSZ")), qPrintable(e.message()));
    }
    // Only the first row remains, and the failed insert added nothing.
    QCOMPARE(adminValue(QStringLiteral("SELECT COUNT(*) FROM hrsz")), QStringLiteral("1"));

    // The same through a statement without parameters.
    slot().setSql({QStringLiteral("UPDATE hrsz SET tHRSZ = REPEAT('x', 41) WHERE tKod = 1")});
    QVERIFY_THROWS_EXCEPTION(sql::Error, slot().execSql());
    QCOMPARE(adminValue(QStringLiteral("SELECT tHRSZ FROM hrsz")), fits);
}

void SqlValuesTest::oneStatementPerText_data() {
    QTest::addColumn<QString>("text");
    // Each text holds two statements. The second one would change the data if it ran.
    QTest::newRow("two selects") << QStringLiteral("SELECT 1; SELECT 2");
    QTest::newRow("delete then drop") << QStringLiteral("DELETE FROM hrsz; DROP TABLE hrsz");
    QTest::newRow("with a parameter") << QStringLiteral("SELECT :p1; DELETE FROM hrsz");
}

void SqlValuesTest::oneStatementPerText() {
    QFETCH(QString, text);
    fixture(QStringLiteral("INSERT INTO hrsz (tKod, tHRSZ) VALUES (1, '12/3')"));
    slot().setSql({text});
    // p1 is set on every row. The rows without :p1 show that an unused parameter does no harm
    // here.
    slot().setParamText(QStringLiteral("p1"), QStringLiteral("1"));
    // Both the reading path and the executing path must refuse the text before any part of it
    // runs.
    QVERIFY_THROWS_EXCEPTION(sql::Error, slot().open());
    QVERIFY_THROWS_EXCEPTION(sql::Error, slot().execSql());
    // The fixture's row is still there, so neither the DELETE nor the DROP ran.
    QCOMPARE(adminValue(QStringLiteral("SELECT COUNT(*) FROM hrsz")), QStringLiteral("1"));
}

void SqlValuesTest::serverErrorCarriesCodeAndMessage() {
    slot().setSql({QStringLiteral("SELECT * FROM nincsilyen")});
    try {
        slot().open();
        QFAIL("no error");
    } catch (const sql::Error& e) {
        // The code from mysqld_error.h is cast to unsigned to match the type of code().
        QCOMPARE(e.code(), unsigned(ER_NO_SUCH_TABLE));
        QVERIFY2(e.message().contains(QLatin1String("nincsilyen")), qPrintable(e.message()));
    }
    // A failed open leaves the slot inactive, not half open.
    QVERIFY(!slot().active());
    // The same statement through the prepared path.
    slot().setSql({QStringLiteral("SELECT * FROM nincsilyen WHERE a = :p1")});
    try {
        slot().open();
        QFAIL("no error");
    } catch (const sql::Error& e) {
        QCOMPARE(e.code(), unsigned(ER_NO_SUCH_TABLE));
    }
}

void SqlValuesTest::fieldsReadAsTheWindowsReadThem() {
    // tHanyad 6 makes part = 12.5 / 6 = 2.08333…, a value that has no short decimal text.
    fixture(QStringLiteral("INSERT INTO hrsz (tKod, tHRSZ, tHA, tAK, tHanyad) "
                           "VALUES (3, '0123', 12.5, 1234.25, 6)"));
    // Multiplying by 1E0 turns the decimal into a floating number. flo therefore shows 12,5
    // without trailing zeros, while the decimal column shows its full scale as 12,5000.
    slot().setSql({QStringLiteral("SELECT tKod, tHRSZ, tHA, tAK, tHA * 1E0 AS flo, tMo,"),
                   QStringLiteral("  tHA / tHanyad AS part FROM hrsz")});
    slot().open();
    // Whole numbers plain; decimals and floating numbers with the decimal comma, no grouping.
    QCOMPARE(slot().fieldByName(QStringLiteral("tKod")).asString(), QStringLiteral("3"));
    QCOMPARE(slot().fieldByName(QStringLiteral("tHA")).asString(), QStringLiteral("12,5000"));
    // 1234,25 shows that no thousands grouping is added, so the text converts straight back.
    QCOMPARE(slot().fieldByName(QStringLiteral("tAK")).asString(), QStringLiteral("1234,25"));
    QCOMPARE(slot().fieldByName(QStringLiteral("flo")).asString(), QStringLiteral("12,5"));
    QCOMPARE(slot().fieldByName(QStringLiteral("tHA")).asFloat(), 12.5);
    // The text of a number turns back into the number by the edits' conversion.
    QCOMPARE(conv::textToFloat(slot().fieldByName(QStringLiteral("tAK")).asString()), 1234.25);
    // The text of part must turn back into exactly the same double, so asString keeps enough
    // digits for a full round trip.
    const double part = slot().fieldByName(QStringLiteral("part")).asFloat();
    QCOMPARE(conv::textToFloat(slot().fieldByName(QStringLiteral("part")).asString()), part);
    // Digits kept as text stay text, leading zero and all.
    QCOMPARE(slot().fieldByName(QStringLiteral("tHRSZ")).asString(), QStringLiteral("0123"));
    // NULL reads as empty text or zero.
    QVERIFY(slot().fieldByName(QStringLiteral("tMo")).isNull());
    // tMo was never given, so it is NULL and reads as empty text, 0 and 0.0.
    QCOMPARE(slot().fieldByName(QStringLiteral("tMo")).asString(), QString());
    QCOMPARE(slot().fieldByName(QStringLiteral("tMo")).asInteger(), 0);
    QCOMPARE(slot().fieldByName(QStringLiteral("tMo")).asFloat(), 0.0);
}

void SqlValuesTest::fieldNamesIgnoreCase() {
    fixture(QStringLiteral("INSERT INTO hrsz (tKod, tHRSZ) VALUES (5, '7/2')"));
    slot().setSql({QStringLiteral("SELECT * FROM hrsz")});
    slot().open();
    // tkod, TKOD and tHrsz all find their columns regardless of case.
    QCOMPARE(slot().fieldByName(QStringLiteral("tkod")).asInteger(), 5);
    QCOMPARE(slot().fieldByName(QStringLiteral("TKOD")).asInteger(), 5);
    QCOMPARE(slot().fieldByName(QStringLiteral("tHrsz")).asString(), QStringLiteral("7/2"));
    // An unknown field name throws sql::Error rather than returning an empty field.
    QVERIFY_THROWS_EXCEPTION(sql::Error, slot().fieldByName(QStringLiteral("nincs")));
}

QTEST_GUILESS_MAIN(SqlValuesTest)
#include "tst_sql_values.moc"

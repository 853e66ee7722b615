// The process-wide number and date conventions: decimal comma, full-stop dates, display format.
#include "conv/Conventions.h"

#include <QLocale>
#include <QtTest>
#include <cmath>
#include <limits>

namespace {

// The non-breaking space is both the fallback grouping separator and the separator inside one of
// the grouped inputs that textToFloat must refuse.
const QChar kNbsp(0x00A0);

// The grouping separator the rule asks for under the system locale in force: the locale's own,
// or a non-breaking space where the locale's would read as a decimal sign.
QChar expectedGroupSeparator() {
    // The system separator is replaced whenever it is empty, a comma or a full stop. For example,
    // under a locale grouping with "." the expectation becomes U+00A0, so "1.000" cannot be
    // mistaken for one with decimals.
    const QString sys = QLocale::system().groupSeparator();
    if (sys.isEmpty() || sys == QLatin1String(",") || sys == QLatin1String("."))
        return kNbsp;
    return sys.at(0);
}

// Expected display texts are written with '_' where the grouping separator goes.
QString grouped(const char* pattern) {
    // The separator is read when the expected text is built, so the same expectations hold under
    // any system locale the program runs in.
    return QString::fromUtf8(pattern).replace(QLatin1Char('_'), conv::groupSeparator());
}

} // namespace

// init resets to defaults and installs the conventions again before every row, so a slot that
// changes them cannot affect the next. cleanupTestCase leaves the defaults in place at exit.
class ConventionsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void startUpSetsCommaAndFullStop();
    void textToFloatReadsTheDecimalComma_data();
    void textToFloatReadsTheDecimalComma();
    void textToFloatRefuses_data();
    void textToFloatRefuses();
    void wholeNumbers();
    void floatToTextUsesTheComma_data();
    void floatToTextUsesTheComma();
    void displayNumber_data();
    void displayNumber();
    void missingValueCountsAsZero_data();
    void missingValueCountsAsZero();
    void displayNumberTakesTextWithTheComma();
    void groupSeparatorFollowsTheSystemLocale();
    void datesUseFullStops();
    void badDatesAreRefused_data();
    void badDatesAreRefused();
};

void ConventionsTest::init() {
    conv::resetToDefaults();
    conv::installProcessWide();
}

void ConventionsTest::cleanupTestCase() {
    conv::resetToDefaults();
}

void ConventionsTest::startUpSetsCommaAndFullStop() {
    // The order matters: before installProcessWide, textToFloat takes the full stop as the decimal
    // sign; after it, the same call needs the comma.
    conv::resetToDefaults();
    QCOMPARE(conv::textToFloat(QStringLiteral("12.5")), 12.5);

    conv::installProcessWide();
    QCOMPARE(conv::decimalSeparator(), QLatin1Char(','));
    QCOMPARE(conv::dateSeparator(), QLatin1Char('.'));
    QCOMPARE(conv::shortDateFormat(), QStringLiteral("yyyy.MM.dd"));
    QCOMPARE(conv::textToFloat(QStringLiteral("12,5")), 12.5);
}

void ConventionsTest::textToFloatReadsTheDecimalComma_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("twelve and a half") << QStringLiteral("12,5") << 12.5;
    // Surrounding blanks are trimmed. A whole number and a number with nothing before the comma
    // are both accepted.
    QTest::newRow("blanks around") << QStringLiteral("  12,5 ") << 12.5;
    QTest::newRow("negative") << QStringLiteral("-0,25") << -0.25;
    QTest::newRow("whole") << QStringLiteral("1234") << 1234.0;
    QTest::newRow("four decimals") << QStringLiteral("3,1416") << 3.1416;
    QTest::newRow("leading comma") << QStringLiteral(",5") << 0.5;
}

void ConventionsTest::textToFloatReadsTheDecimalComma() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(conv::textToFloat(text), value);
}

void ConventionsTest::textToFloatRefuses_data() {
    QTest::addColumn<QString>("text");
    // Every row must throw conv::ConversionError rather than return a partial value. This covers
    // the full stop once the comma is installed, any grouping, a second comma, empty or blank
    // text, trailing units, and the nan and inf words.
    QTest::newRow("decimal point") << QStringLiteral("12.5");
    QTest::newRow("grouped") << QStringLiteral("1 234,5");
    QTest::newRow("grouped with nbsp") << (QStringLiteral("1") + kNbsp + QStringLiteral("234,5"));
    QTest::newRow("two commas") << QStringLiteral("1,2,3");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("   ");
    QTest::newRow("letters") << QStringLiteral("abc");
    QTest::newRow("number then letters") << QStringLiteral("12,5 Ft");
    QTest::newRow("not a number") << QStringLiteral("nan");
    QTest::newRow("infinity") << QStringLiteral("inf");
}

void ConventionsTest::textToFloatRefuses() {
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(conv::ConversionError, conv::textToFloat(text));
}

void ConventionsTest::wholeNumbers() {
    QCOMPARE(conv::textToInteger(QStringLiteral(" 42 ")), 42);
    QCOMPARE(conv::textToInteger(QStringLiteral("-7")), -7);
    // textToInteger refuses a decimal comma and empty text with the same exception type as
    // textToFloat.
    QVERIFY_THROWS_EXCEPTION(conv::ConversionError, conv::textToInteger(QStringLiteral("12,5")));
    QVERIFY_THROWS_EXCEPTION(conv::ConversionError, conv::textToInteger(QString()));
}

void ConventionsTest::floatToTextUsesTheComma_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("half") << 12.5 << QStringLiteral("12,5");
    QTest::newRow("whole") << 3.0 << QStringLiteral("3");
    QTest::newRow("negative") << -0.125 << QStringLiteral("-0,125");
    // Negative zero is written without a sign. Large values are not grouped, unlike displayNumber,
    // so the text stays readable by textToFloat.
    QTest::newRow("negative zero") << -0.0 << QStringLiteral("0");
    QTest::newRow("large, no grouping") << 1234567.25 << QStringLiteral("1234567,25");
}

void ConventionsTest::floatToTextUsesTheComma() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(conv::floatToText(value), text);
    // The round trip must give back the identical double for each row, not only an equal-looking
    // text.
    QCOMPARE(conv::textToFloat(conv::floatToText(value)), value);
}

void ConventionsTest::displayNumber_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    // displayNumber pads to exactly the requested decimals, rounding away anything beyond them
    // (12.4 at 0 gives "12").
    QTest::newRow("hectares") << 12.5 << 4 << grouped("12,5000");
    QTest::newRow("AK") << 12.5 << 2 << grouped("12,50");
    QTest::newRow("forints") << 12.4 << 0 << grouped("12");
    QTest::newRow("zero, 4") << 0.0 << 4 << grouped("0,0000");
    QTest::newRow("zero, 0") << 0.0 << 0 << grouped("0");

    // Half away from zero, also where the binary value lies just below the half.
    QTest::newRow("2.675 at 2") << 2.675 << 2 << grouped("2,68");
    QTest::newRow("1.005 at 2") << 1.005 << 2 << grouped("1,01");
    QTest::newRow("0.5 at 0") << 0.5 << 0 << grouped("1");
    QTest::newRow("-0.5 at 0") << -0.5 << 0 << grouped("-1");
    QTest::newRow("-2.5 at 0") << -2.5 << 0 << grouped("-3");
    QTest::newRow("2.5 at 0") << 2.5 << 0 << grouped("3");
    QTest::newRow("0.00005 at 4") << 0.00005 << 4 << grouped("0,0001");
    QTest::newRow("-0.00005 at 4") << -0.00005 << 4 << grouped("-0,0001");
    QTest::newRow("just below half") << 0.49999 << 0 << grouped("0");
    // A value that rounds to zero shows no minus sign.
    QTest::newRow("tiny negative is zero") << -0.00004 << 4 << grouped("0,0000");

    // Grouping by threes in the integer part only.
    QTest::newRow("thousand") << 1000.0 << 0 << grouped("1_000");
    QTest::newRow("999") << 999.0 << 0 << grouped("999");
    QTest::newRow("million, 4") << 1234567.891 << 4 << grouped("1_234_567,8910");
    QTest::newRow("negative grouped") << -1234567.0 << 0 << grouped("-1_234_567");
    // Grouping is applied after rounding, so 999999.5 carries to seven digits and gets two
    // separators.
    QTest::newRow("rounding carries into a group") << 999999.5 << 0 << grouped("1_000_000");

    // At most ten significant digits.
    QTest::newRow("eleventh digit rounded") << 1234567.89156 << 4 << grouped("1_234_567,8920");
    QTest::newRow("ten digits kept") << 123456.7891 << 4 << grouped("123_456,7891");
    QTest::newRow("ten whole digits") << 1234567890.4 << 2 << grouped("1_234_567_890,00");
}

void ConventionsTest::displayNumber() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(conv::displayNumber(value, decimals), text);
    // The double overload and the QVariant overload must produce the same text.
    QCOMPARE(conv::displayNumber(QVariant(value), decimals), text);
}

void ConventionsTest::missingValueCountsAsZero_data() {
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("area") << 4 << QStringLiteral("0,0000");
    QTest::newRow("AK") << 2 << QStringLiteral("0,00");
    QTest::newRow("forints") << 0 << QStringLiteral("0");
}

void ConventionsTest::missingValueCountsAsZero() {
    QFETCH(int, decimals);
    QFETCH(QString, text);
    // An invalid QVariant and a typed but null double both show as zero at the requested decimals.
    // No grouping placeholder is needed, since zero has no thousands.
    QCOMPARE(conv::displayNumber(QVariant(), decimals), text);
    // A NULL read from the database is missing as well.
    QCOMPARE(conv::displayNumber(QVariant(QMetaType::fromType<double>()), decimals), text);
}

void ConventionsTest::displayNumberTakesTextWithTheComma() {
    // A string variant is parsed with the decimal comma, and a qlonglong is accepted as well. Both
    // are then grouped and padded like doubles.
    QCOMPARE(conv::displayNumber(QVariant(QStringLiteral("1234,5")), 2), grouped("1_234,50"));
    QCOMPARE(conv::displayNumber(QVariant(qlonglong(1500)), 0), grouped("1_500"));
}

void ConventionsTest::groupSeparatorFollowsTheSystemLocale() {
    QCOMPARE(conv::groupSeparator(), expectedGroupSeparator());
    QVERIFY(conv::groupSeparator() != QLatin1Char(','));
    QVERIFY(conv::groupSeparator() != QLatin1Char('.'));
    // The test registration runs this program under locales with a known separator.
    const QString expected = qEnvironmentVariable("TAVRELO_EXPECT_GROUP_SEPARATOR");
    if (!expected.isEmpty())
        QCOMPARE(conv::groupSeparator(), QChar(expected.toUShort(nullptr, 16)));
}

void ConventionsTest::datesUseFullStops() {
    const QDate date(2009, 3, 7);
    QCOMPARE(conv::dateToText(date), QStringLiteral("2009.03.07"));
    QCOMPARE(conv::textToDate(QStringLiteral("2009.03.07")), date);
    // An invalid date gives an empty string instead of throwing.
    QCOMPARE(conv::dateToText(QDate()), QString());
}

void ConventionsTest::badDatesAreRefused_data() {
    QTest::addColumn<QString>("text");
    // textToDate accepts only year.month.day with full stops, and only a day that exists in the
    // calendar.
    QTest::newRow("dashes") << QStringLiteral("2009-03-07");
    QTest::newRow("no such day") << QStringLiteral("2009.02.30");
    QTest::newRow("day first") << QStringLiteral("07.03.2009");
    QTest::newRow("empty") << QString();
}

void ConventionsTest::badDatesAreRefused() {
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(conv::ConversionError, conv::textToDate(text));
}

QTEST_GUILESS_MAIN(ConventionsTest)
#include "tst_conventions.moc"

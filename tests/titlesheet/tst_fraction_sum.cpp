// The exact sum of ownership fractions: lowest terms, whole numbers, and what no 128 bits hold.
#include "FractionSum.h"

#include <QtTest>
#include <limits>
#include <utility>
#include <vector>

using Terms = std::vector<std::pair<qint64, qint64>>;
// Registering Terms lets it serve as a QTest data column read back by QFETCH.
Q_DECLARE_METATYPE(Terms)

class FractionSumTest : public QObject {
    Q_OBJECT

private slots:
    void sums_data();
    void sums();
    void overflowStaysUnknown();
};

void FractionSumTest::sums_data() {
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    QTest::addColumn<Terms>("terms");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");

    // With no terms the sum stays 0/1: the text is "0" and the sum is not whole.
    QTest::newRow("no share") << Terms{} << "0" << false;
    QTest::newRow("1/4 + 3/4") << Terms{{1, 4}, {3, 4}} << "1" << true;
    QTest::newRow("1/4 + 1/2") << Terms{{1, 4}, {1, 2}} << "3/4" << false;
    QTest::newRow("three thirds") << Terms{{1, 3}, {1, 3}, {1, 3}} << "1" << true;
    QTest::newRow("1/2 + 1/3 + 1/6") << Terms{{1, 2}, {1, 3}, {1, 6}} << "1" << true;
    QTest::newRow("lowest terms") << Terms{{6, 8}} << "3/4" << false;
    QTest::newRow("over-allocated") << Terms{{3, 4}, {2, 4}} << "5/4" << false;
    QTest::newRow("two wholes") << Terms{{3, 2}, {1, 2}} << "2" << false;
    QTest::newRow("nothing owned") << Terms{{0, 5}} << "0" << false;
    // The 5/0 term is skipped, leaving 1/2 + 1/2 = 1.
    QTest::newRow("zero denominator adds nothing") << Terms{{1, 2}, {5, 0}, {1, 2}} << "1" << true;
    // The sign moves to the numerator: 1/-4 becomes -1/4, and -1/4 + 5/4 = 4/4 = 1.
    QTest::newRow("negative denominator") << Terms{{1, -4}, {5, 4}} << "1" << true;
    QTest::newRow("negative sum") << Terms{{-1, 3}} << "-1/3" << false;
    QTest::newRow("largest denominator") << Terms{{1, max}, {max - 1, max}} << "1" << true;
    // Consecutive integers share no factor, so the denominator is max·(max−1), and the numerator
    // max + (max−1) = 2^64 − 3 already needs more than 64 bits.
    QTest::newRow("two large coprime denominators")
        << Terms{{1, max}, {1, max - 1}}
        << "18446744073709551613/85070591730234615838173535747377725442" << false;
    // min/−1 flips to −min/1 = 2^63, which no qint64 holds but 128 bits do.
    QTest::newRow("smallest numerator") << Terms{{min, -1}} << "9223372036854775808" << false;
}

void FractionSumTest::sums() {
    QFETCH(Terms, terms);
    QFETCH(QString, text);
    QFETCH(bool, whole);
    FractionSum sum;
    for (const auto& [numerator, denominator] : terms)
        sum.add(numerator, denominator);
    QCOMPARE(sum.text(), text);
    QCOMPARE(sum.isWhole(), whole);
    // No row may reach the 128-bit limit; overflow has its own test.
    QVERIFY(!sum.overflowed());
}

// Three large denominators without a common factor need more than 128 bits: the sum is then
// unknown, never whole, and stays unknown whatever follows.
void FractionSumTest::overflowStaysUnknown() {
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    FractionSum sum;
    sum.add(1, max);
    sum.add(1, max - 1);
    QVERIFY(!sum.overflowed());
    sum.add(1, max - 2);
    // max−2 shares no factor with max or max−1, so the common denominator would be the product of
    // three values near 2^63, beyond 128 bits.
    QVERIFY(sum.overflowed());
    // After an overflow add returns at once, so even a whole 1/1 changes nothing.
    sum.add(1, 1);
    QVERIFY(sum.overflowed());
    QVERIFY(!sum.isWhole());
    QCOMPARE(sum.text(), QStringLiteral("nem számítható"));
}

QTEST_APPLESS_MAIN(FractionSumTest)
#include "tst_fraction_sum.moc"

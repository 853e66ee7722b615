// Amounts in words: the words of whole forints as the cash vouchers print them.
#include "conv/AmountInWords.h"

#include <QtTest>
#include <limits>
#include <stdexcept>

// Each slot ending in _data fills the rows that QtTest then feeds, one by one, to the slot of the
// same name without the suffix, which reads them with QFETCH.
class AmountInWordsTest : public QObject {
    Q_OBJECT

private slots:
    void words_data();
    void words();
    void hundredsGroup_data();
    void hundredsGroup();
    void groupMustBeThreeDigits();
};

void AmountInWordsTest::words_data() {
    QTest::addColumn<int>("amount");
    QTest::addColumn<QString>("words");
    // Each row is named by its amount, so a failing row reports the number. The expected words are
    // decoded from UTF-8 so the accented letters compare exactly.
    const auto row = [](int n, const char* w) {
        QTest::addRow("%d", n) << n << QString::fromUtf8(w);
    };
    // The register's own examples.
    row(0, "nulla");
    // Non-zero amounts end in a space when the units group is non-zero, and in a hyphen when the
    // last non-zero group is thousands or higher (1000 gives "egyezer-"). Zero alone is bare
    // "nulla".
    row(5, "öt ");
    row(10, "tíz ");
    row(20, "húsz ");
    row(21, "huszonegy ");
    row(100, "száz ");
    row(110, "száztíz ");
    row(200, "kettöszáz ");
    row(1000, "egyezer-");
    row(1001, "egyezer-egy ");
    row(2500, "kettöezer-ötszáz ");
    row(12345, "tizenkettöezer-háromszáznegyvenöt ");
    row(15000, "tizenötezer-");
    row(1000000, "egymillió-");
    row(-500, "mínusz ötszáz ");
    // The minimum row differs from the maximum in its last digit: its magnitude is 2147483648,
    // which does not fit in a qint32.
    row(std::numeric_limits<qint32>::max(),
        "kettömilliárd-száznegyvenhétmillió-négyszáznyolcvanháromezer-hatszáznegyvenhét ");
    row(std::numeric_limits<qint32>::min(),
        "mínusz kettömilliárd-száznegyvenhétmillió-négyszáznyolcvanháromezer-hatszáznegyvennyolc ");
    // Tens alone and with units; the 2 is "kettö" before száz and ezer as well.
    row(30, "harminc ");
    row(40, "negyven ");
    row(11, "tizenegy ");
    row(25, "huszonöt ");
    row(99, "kilencvenkilenc ");
    row(222, "kettöszázhuszonkettö ");
    row(1235, "egyezer-kettöszázharmincöt ");
    row(-1233, "mínusz egyezer-kettöszázharminchárom ");
    // Groups of zeros inside are skipped; the place of the next group still counts.
    row(1000001, "egymillió-egy ");
    row(1001000, "egymillió-egyezer-");
    row(2000000005, "kettömilliárd-öt ");
    row(1000000000, "egymilliárd-");
    row(-1000, "mínusz egyezer-");
    row(100010, "százezer-tíz ");
    row(120020, "százhúszezer-húsz ");
    row(101, "százegy ");
    row(909, "kilencszázkilenc ");
    row(-1, "mínusz egy ");
}

void AmountInWordsTest::words() {
    QFETCH(int, amount);
    QFETCH(QString, words);
    QCOMPARE(conv::f_betuvel(amount), words);
}

void AmountInWordsTest::hundredsGroup_data() {
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("words");
    // f_szazas reads exactly three digits, and leading zeros leave the higher places out ("001"
    // gives "egy"). Unlike f_betuvel, it adds no trailing space.
    QTest::newRow("001") << "001"
                         << "egy";
    QTest::newRow("010") << "010" << QString::fromUtf8("tíz");
    QTest::newRow("100") << "100" << QString::fromUtf8("száz");
    QTest::newRow("215") << "215" << QString::fromUtf8("kettöszáztizenöt");
    QTest::newRow("970") << "970" << QString::fromUtf8("kilencszázhetven");
}

void AmountInWordsTest::hundredsGroup() {
    QFETCH(QString, digits);
    QFETCH(QString, words);
    QCOMPARE(conv::f_szazas(digits), words);
}

void AmountInWordsTest::groupMustBeThreeDigits() {
    // Text of any length other than three, or holding a non-digit, throws std::invalid_argument.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, conv::f_szazas(QStringLiteral("12")));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, conv::f_szazas(QStringLiteral("1a2")));
}

QTEST_APPLESS_MAIN(AmountInWordsTest)
#include "tst_amount_in_words.moc"

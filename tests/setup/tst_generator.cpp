// The benchmarks' large-register generator, run small: codes, shares and runs as the program makes
// them.
#include "testsupport/TestDatabase.h"

#include <QProcess>
#include <QtTest>

class GeneratorTest : public QObject {
    Q_OBJECT

private slots:
    void smallRegisterHoldsTogether();
    void refusesADatabaseThatHoldsARegister();

private:
    int generate(QString* output = nullptr);
};

int GeneratorTest::generate(QString* output) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QList<QPair<QString, QString>> sizes{
        {"GEN_LOTS", "21"},     {"GEN_OWNERS", "40"},       {"GEN_PAYMENTS", "30"},
        {"GEN_AGENTS", "3"},    {"GEN_FIRST_YEAR", "2007"}, {"GEN_LAST_YEAR", "2009"},
        {"GEN_LARGE_LOT", "12"}};
    for (const auto& [name, value] : sizes)
        environment.insert(name, value);
    QProcess generator;
    generator.setProcessEnvironment(environment);
    generator.setProcessChannelMode(QProcess::MergedChannels);
    generator.start(QStringLiteral("bash"),
                    {QStringLiteral(TAVRELO_GENERATOR), QStringLiteral("t_generator")});
    if (!generator.waitForFinished(120000))
        qFatal("the generator did not finish");
    if (output)
        *output = QString::fromUtf8(generator.readAll());
    return generator.exitCode();
}

void GeneratorTest::smallRegisterHoldsTogether() {
    testsupport::useFreshDatabase(QStringLiteral("t_generator"));
    QString output;
    QVERIFY2(generate(&output) == 0, qPrintable(output));
    QVERIFY(output.contains(QStringLiteral("Generated the register")));

    const auto value = [](const char* sql) {
        return testsupport::adminValue(QString::fromUtf8(sql));
    };
    // Codes 1..N as the program hands them out.
    QCOMPARE(value("SELECT CONCAT(COUNT(*), ' ', MIN(tKod), ' ', MAX(tKod)) FROM hrsz"),
             QStringLiteral("22 1 22"));
    QCOMPARE(value("SELECT CONCAT(COUNT(*), ' ', MAX(jKod)) FROM tulaj"), QStringLiteral("40 40"));
    QCOMPARE(value("SELECT COUNT(*) = MAX(hKod) FROM hanyad"), QStringLiteral("1"));
    QCOMPARE(value("SELECT COUNT(*) FROM berlo"), QStringLiteral("1"));
    // Every lot has 1 to 10 shares whose numerators add up to the lot's denominator; the large
    // lot after them has its own number of shares of 1/N, with their areas.
    QCOMPARE(value("SELECT COUNT(*) FROM (SELECT hHRSZkod, COUNT(*) n, SUM(hHanyada) s, "
                   "MAX(tHanyad) d FROM hanyad JOIN hrsz ON tKod = hHRSZkod GROUP BY hHRSZkod "
                   "HAVING n BETWEEN 1 AND 10 AND s = d) x"),
             QStringLiteral("21"));
    QCOMPARE(value("SELECT CONCAT(COUNT(*), ' ', SUM(hHanyada), ' ', MAX(tHanyad), ' ', "
                   "MIN(hKod), ' ', SUM(hHa = ROUND(tHA / 12, 4))) "
                   "FROM hanyad JOIN hrsz ON tKod = hHRSZkod WHERE hHRSZkod = 22"),
             QStringLiteral("12 12 12 ") +
                 QString::number(value("SELECT COUNT(*) FROM hanyad").toInt() - 11) +
                 QStringLiteral(" 12"));
    QCOMPARE(value("SELECT COUNT(*) FROM hanyad LEFT JOIN tulaj ON jKod = hNEVkod "
                   "WHERE jKod IS NULL"),
             QStringLiteral("0"));
    // One finished prescription per share and year.
    QCOMPARE(value("SELECT COUNT(*) = 3 * (SELECT COUNT(*) FROM hanyad) AND SUM(dKod <> IDd) = 0 "
                   "AND MIN(dEv) = '2007' AND MAX(dEv) = '2009' FROM dij"),
             QStringLiteral("1"));
    // Payments: rising voucher numbers and dates within the years, multiples of 5 forints.
    QCOMPARE(value("SELECT CONCAT(COUNT(*), ' ', MAX(kBizszam), ' ', YEAR(MIN(kDatum)), ' ', "
                   "YEAR(MAX(kDatum)), ' ', SUM(kKiFt % 5)) FROM kifiz"),
             QStringLiteral("30 30 2007 2009 0"));
    // The cashier's hard cases: an owner of two shares with 20 payments, and a day with half
    // a quarter of the payments of this small register.
    QCOMPARE(value("SELECT CONCAT(COUNT(*), ' ', (SELECT COUNT(*) FROM hanyad h "
                   "WHERE h.hNEVkod = k.kNevKod)) FROM kifiz k GROUP BY kNevKod "
                   "ORDER BY COUNT(*) DESC LIMIT 1"),
             QStringLiteral("20 2"));
    QCOMPARE(value("SELECT COUNT(*) FROM kifiz GROUP BY kDatum ORDER BY COUNT(*) DESC LIMIT 1"),
             QStringLiteral("7"));
    // Agents hold their principals' shares and their own.
    QCOMPARE(value("SELECT COUNT(DISTINCT mMzottKod) FROM meghatalm"), QStringLiteral("3"));
    QCOMPARE(value("SELECT COUNT(*) FROM meghatalm JOIN hanyad ON hKod = mHkod "
                   "WHERE mMzoKod <> hNEVkod OR mHrszKod <> hHRSZkod"),
             QStringLiteral("0"));
}

void GeneratorTest::refusesADatabaseThatHoldsARegister() {
    const QString lots = testsupport::adminValue(QStringLiteral("SELECT COUNT(*) FROM hrsz"));
    QString output;
    QVERIFY(generate(&output) != 0);
    QVERIFY2(output.contains(QStringLiteral("already holds a register")), qPrintable(output));
    QCOMPARE(testsupport::adminValue(QStringLiteral("SELECT COUNT(*) FROM hrsz")), lots);
}

QTEST_GUILESS_MAIN(GeneratorTest)
#include "tst_generator.moc"

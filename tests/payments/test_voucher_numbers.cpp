// Voucher numbers and payment codes under racing saves: two connections recording at once never
// share a number, because the second waits for the first's lock on the greatest number.
#include "Voucher.h"

#include "conv/Conventions.h"
#include "sql/Connection.h"
#include "sql/Query.h"
#include "sql/Transaction.h"
#include "testsupport/TestDatabase.h"

#include <QtTest>
#include <atomic>
#include <chrono>
#include <thread>

using testsupport::adminExec;
using testsupport::adminQuery;
using testsupport::adminValue;

namespace {

// One save as the vouchers make it: a transaction taking kifiz numbers, number and code read
// locked inside it, the row written, committed.
// `afterRead` runs between the read and the write.
QString recordOne(sql::Connection& connection, const std::function<void()>& afterRead = {}) {
    sql::Query q(connection, QStringLiteral("ZQ71"));
    sql::Transaction transaction(connection, QStringLiteral("kifiz"));
    const QString number = voucher::nextVoucherNumber(q, true);
    const QString code = voucher::nextPaymentCode(q);
    if (afterRead)
        afterRead();
    voucher::insertPayment(q, {code, QStringLiteral("1"), QStringLiteral("1"), QDate(2009, 3, 10),
                               1000, number, QStringLiteral("próba")});
    transaction.commit();
    return number;
}

} // namespace

class TestVoucherNumbers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testsupport::useFreshDatabase(QStringLiteral("t_voucher_numbers"));
        conv::installProcessWide();
    }
    void init() {
        adminExec(QStringLiteral("DELETE FROM kifiz; INSERT INTO kifiz (kKod,kNevKod,kKiFt,"
                                 "kBizszam) VALUES (4,1,500,7)"));
    }

    // The second save reads its number only after the first has committed, and takes the next.
    void secondSaveWaitsForTheFirst() {
        sql::Connection first;
        sql::Connection second;
        std::atomic<bool> secondRead{false};
        QString secondNumber;
        std::thread other;
        const QString firstNumber = recordOne(first, [&] {
            other =
                std::thread([&] { secondNumber = recordOne(second, [&] { secondRead = true; }); });
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            QVERIFY2(!secondRead, "the second save read a number while the first held it");
        });
        other.join();
        QCOMPARE(firstNumber, QStringLiteral("8"));
        QCOMPARE(secondNumber, QStringLiteral("9"));
        QCOMPARE(adminValue("SELECT GROUP_CONCAT(CONCAT(kKod, '/', kBizszam) ORDER BY kKod) "
                            "FROM kifiz"),
                 QStringLiteral("4/7,5/8,6/9"));
    }

    // Many saves from two connections at once: every number and code once, without gaps.
    void racingSavesNeverShareANumber() {
        constexpr int perConnection = 25;
        const auto saves = [] {
            sql::Connection connection;
            for (int i = 0; i < perConnection; ++i)
                recordOne(connection);
        };
        std::thread a(saves);
        std::thread b(saves);
        a.join();
        b.join();
        QCOMPARE(adminValue("SELECT CONCAT(COUNT(*), ' ', COUNT(DISTINCT kBizszam), ' ', "
                            "COUNT(DISTINCT kKod), ' ', MAX(kBizszam), ' ', MAX(kKod)) FROM kifiz"),
                 QStringLiteral("51 51 51 57 54"));
    }

    // An empty table starts at 1.
    void firstNumberIsOne() {
        adminExec(QStringLiteral("DELETE FROM kifiz"));
        sql::Connection connection;
        QCOMPARE(recordOne(connection), QStringLiteral("1"));
        QCOMPARE(adminValue("SELECT CONCAT(kKod, '/', kBizszam) FROM kifiz"),
                 QStringLiteral("1/1"));
    }
};

QTEST_GUILESS_MAIN(TestVoucherNumbers)
#include "test_voucher_numbers.moc"

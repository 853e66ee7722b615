// The payment window and the expense cash voucher, driven as the cashier drives them: the
// account, the voucher with its words, the printed and the recorded amount, the numbering.
#include "PaymentsFixture.h"

#include "Amounts.h"
#include "Unit26.h"
#include "Unit27.h"

#include "DbWidgets.h"
#include "report/PreviewDialog.h"
#include "sql/Dataset.h"
#include "testsupport/TestMain.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <limits>

using namespace windowtest;
using testsupport::adminExec;
using testsupport::adminValue;

namespace {

// Highlights an owner as the operator does with the grid.
void highlight(const QString& code) {
    // A failed lookup fails the running test, but QVERIFY returns only from this helper, so the
    // caller goes on. On success the current row of ZQ30 is the owner whose jKod equals code,
    // which is what Button1 and Button7 then act on.
    QVERIFY(Data->ZQ30->locateExact(QStringLiteral("jKod"), code));
}

QString today() {
    // The voucher's Kelt edit and the printed page both show the date in this text form, so
    // comparisons go through the same conversion.
    return conv::dateToText(QDate::currentDate());
}

QStringList feeYears() {
    // Walks ZQ80 from first to eof and leaves its cursor at the end. The years are sorted so the
    // comparison does not depend on the order the dataset returns its rows.
    QStringList years;
    for (Data->ZQ80->first(); !Data->ZQ80->eof(); Data->ZQ80->next())
        years << Data->ZQ80->fieldByName(QStringLiteral("edEv")).asString();
    years.sort();
    return years;
}

// Plays the operator at the next real message box: `answer` runs once the box is up.
void atNextRealBox(const std::function<void(QMessageBox*)>& answer) {
    // The timer has no parent and deletes itself with deleteLater once a box is found. It is armed
    // before the action that opens the box, because the box then blocks in its own event loop
    // while this 10 ms poll keeps firing inside it.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Stopping before answer runs keeps answer to a single call, even when answer itself
            // spins the event loop.
            poll->stop();
            poll->deleteLater();
            answer(box);
        }
    });
    poll->start(10);
}

// The texts of the voucher's first page.
QStringList voucherTexts(QDialog& preview) {
    auto* dialog = qobject_cast<report::PreviewDialog*>(&preview);
    // A preview of another class yields an empty list, so the callers' contains checks fail
    // instead of dereferencing null.
    return dialog ? dialog->document().page(0).texts() : QStringList();
}

} // namespace

// Every test builds its own windows on one shared fixture. The fixture is created once per class
// and reset before each test function, so rows and triggers added by one test do not reach the
// next.
class TestPayments : public QObject {
    Q_OBJECT
    std::unique_ptr<PaymentsFixture> fx;

    // Opens the payment window, computes the account of `owner` and plays `steps` against the
    // voucher window and whatever it opens.
    void payFrom(TForm26& window, const QString& owner) {
        // Button1 computes the account of the highlighted owner and Button7 opens the voucher.
        // Callers build their ModalScript before calling, and its steps answer the modal windows
        // Button7 opens while this click is still running.
        window.show();
        highlight(owner);
        click(window, "Button1");
        click(window, "Button7");
    }

private slots:
    // The fixture named t_payments lives for the whole class and is released in cleanupTestCase.
    // init resets it before every test function.
    void initTestCase() { fx = std::make_unique<PaymentsFixture>(QStringLiteral("t_payments")); }
    void cleanupTestCase() { fx.reset(); }
    void init() { fx->reset(); }

    // The rows pin a rounding to the nearest 5 forints. For example, 1233 + 2.5 = 1235.5, divided
    // by 5 and truncated is 247, and 247 × 5 = 1235. By the same steps 1232 gives 1234.5, then
    // 246, then 1230.
    void cashRounding_data() {
        QTest::addColumn<int>("amount");
        QTest::addColumn<int>("cash");
        QTest::newRow("1230") << 1230 << 1230;
        QTest::newRow("1231 down") << 1231 << 1230;
        QTest::newRow("1232 down") << 1232 << 1230;
        QTest::newRow("1233 up") << 1233 << 1235;
        QTest::newRow("1234 up") << 1234 << 1235;
        QTest::newRow("1236 down") << 1236 << 1235;
        QTest::newRow("1237 down") << 1237 << 1235;
        QTest::newRow("1238 up") << 1238 << 1240;
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("2 down") << 2 << 0;
        // Negative: the fraction is dropped toward zero after adding 2.5.
        QTest::newRow("-1233") << -1233 << -1230;
        QTest::newRow("-1235") << -1235 << -1230;
        QTest::newRow("-1238") << -1238 << -1235;
        // At both ends of qint32 the result must still fit. 2147483647 + 2.5 = 2147483649.5, then
        // 429496729 after dividing by 5 and truncating, then 2147483645. The smallest value
        // mirrors this to −2147483645, so no overflow or wrap is allowed.
        QTest::newRow("largest") << std::numeric_limits<qint32>::max() << 2147483645;
        QTest::newRow("smallest") << std::numeric_limits<qint32>::min() << -2147483645;
    }
    void cashRounding() {
        QFETCH(int, amount);
        QFETCH(int, cash);
        QCOMPARE(payments::cashRounded(amount), cash);
    }

    void amountsBeyond32BitsAreNoAmounts() {
        // Surrounding spaces are accepted. One past qint32 max and a decimal comma must both throw
        // ConversionError rather than wrap or be truncated.
        QCOMPARE(payments::wholeAmount(QStringLiteral(" 2147483647 ")), 2147483647);
        QVERIFY_THROWS_EXCEPTION(conv::ConversionError,
                                 payments::wholeAmount(QStringLiteral("2147483648")));
        QVERIFY_THROWS_EXCEPTION(conv::ConversionError,
                                 payments::wholeAmount(QStringLiteral("1233,5")));
    }

    // The whole payment: account, voucher, print, record, and the account after it.
    void payingAnOwner() {
        // The temporary directory and the PDF in it are removed when the test returns, so
        // pdftotext must read the file before then.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("bizonylat.pdf"));
        TForm26 window;
        window.show();
        highlight(QStringLiteral("1"));
        click(window, "Button1");
        // After Button1, ZQ80 holds the fee years of owner 1. Edit2 holds the fees, Edit3 the
        // payments and Edit4 the balance, which is Edit2 minus Edit3: 1233 − 0 = 1233.
        QCOMPARE(feeYears(), (QStringList{"2008", "2009"}));
        QCOMPARE(text(window, "Edit2"), QStringLiteral("1233"));
        QCOMPARE(text(window, "Edit3"), QStringLiteral("0"));
        QCOMPARE(text(window, "Edit4"), QStringLiteral("1233"));

        // The steps run in order, one for each modal window that opens. shownWindows records the
        // class of each window and finished tells whether every step ran.
        ModalScript script;
        script.then([&](QDialog& voucher) {
            QCOMPARE(voucher.windowTitle(), QStringLiteral("Pénztárbizonylat"));
            QCOMPARE(text(voucher, "Edit1"), QStringLiteral("1")); // the first voucher
            QCOMPARE(text(voucher, "Edit2"), QStringLiteral("Kovács Ödön"));
            QCOMPARE(text(voucher, "Edit3"), today());
            // The voucher proposes the balance as it stands. The printed page shows the
            // cash-rounded 1235, while kifiz keeps 1233.
            QCOMPARE(text(voucher, "Edit4"), QStringLiteral("1233"));
            QCOMPARE(text(voucher, "Label12"),
                     QStringLiteral("egyezer-kettöszázharminchárom  00/100 forintot."));
            QCOMPARE(text(voucher, "Label16"), QStringLiteral("9941 Őriszentpéter Fő út 3."));
            QCOMPARE(text(voucher, "Edit5"),
                     QStringLiteral("Vadászati haszonbérleti díj az elszámoló lap alapján"));
            // The count typed here comes back on the page as "2 db".
            typeInto(voucher, "Edit6", QStringLiteral("2"));
            click(voucher, "Button5");
            QCOMPARE(voucher.result(), int(QDialog::Accepted));
        });
        script.then([&](QDialog& preview) {
            // Shown once recorded: the row is there while the operator looks at the voucher.
            QCOMPARE(adminValue("SELECT COUNT(*) FROM kifiz"), QStringLiteral("1"));
            const QStringList texts = voucherTexts(preview);
            QVERIFY2(texts.contains(QStringLiteral("Sorszám: 1")), qPrintable(texts.join('|')));
            QVERIFY(texts.contains(QStringLiteral("Kovács Ödön -nak")));
            // displayNumber is used so that the expected text has the same digit grouping the
            // report prints.
            QVERIFY(texts.contains(conv::displayNumber(1235.0, 0) + QStringLiteral(" Ft ")));
            QVERIFY(texts.contains(QStringLiteral("egyezer-kettöszázharmincöt  00/100 forintot.")));
            QVERIFY(texts.contains(QStringLiteral("9941 Őriszentpéter, Fő út 3.")));
            QVERIFY(texts.contains(QStringLiteral("2 db")));
            QVERIFY(texts.contains(today()));
            QVERIFY(settlesIdle(preview));
            auto* dialog = qobject_cast<report::PreviewDialog*>(&preview);
            // Replaces the file dialog with the fixed path in the temporary directory, so the PDF
            // export needs no interaction.
            dialog->setPdfFileNameAsker([&](QWidget*) { return pdf; });
            click(preview, "pdfButton");
        });
        // Both script steps run inside this click, as the voucher and then the preview open
        // modally.
        click(window, "Button7");
        QVERIFY(script.finished());
        // The fixture's message capture must be empty here, which means no error or notice came up
        // during the whole payment.
        QVERIFY2(fx->messages->shown.empty(), qPrintable(fx->messages->texts().join('|')));
        QCOMPARE(script.shownWindows, (QStringList{"TForm27", "report::PreviewDialog"}));

        // Stored: the amount as entered, not rounded; the owner highlighted; today.
        QCOMPARE(rows("SELECT kKod, kBerlokod, kNevKod, kDatum = CURDATE(), kKiFt, kBizszam, "
                      "kSzoveg FROM kifiz"),
                 QStringList{"1|1|1|1|1233|1|Vadászati haszonbérleti díj az elszámoló lap "
                             "alapján"});
        // After a payment the work table egyenleg and ZQ80 are empty, and the totals show a single
        // space. This differs from the empty string left by a failed computation.
        QCOMPARE(adminValue("SELECT COUNT(*) FROM egyenleg"), QStringLiteral("0"));
        for (const char* total : {"Edit2", "Edit3", "Edit4"})
            QCOMPARE(text(window, total), QStringLiteral(" "));
        QVERIFY(Data->ZQ80->isEmpty());

        // Computing again now counts the new row: fees 1233, paid 1233, balance 1233 − 1233 = 0.
        click(window, "Button1");
        QCOMPARE(text(window, "Edit2"), QStringLiteral("1233"));
        QCOMPARE(text(window, "Edit3"), QStringLiteral("1233"));
        QCOMPARE(text(window, "Edit4"), QStringLiteral("0"));

        QProcess pdftotext;
        // pdftotext has to be found on PATH. The "-" argument makes it write the extracted text to
        // standard output, which is read once the process finishes.
        pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished());
        const QString body = QString::fromUtf8(pdftotext.readAllStandardOutput());
        QVERIFY2(body.contains(QStringLiteral("KIADÁSI PÉNZTÁRBIZONYLAT")), qPrintable(body));
        QVERIFY(body.contains(QStringLiteral("egyezer-kettöszázharmincöt")));
        QVERIFY(body.contains(QStringLiteral("Őrségi Vadásztársaság")));
    }

    // Ctrl+P in the voucher's preview prints to the default printer (or says there is none).
    void voucherPrintsFromThePreview() {
        // The expected message depends on whether this machine has a default printer, so the test
        // passes either way.
        const bool printer = !QPrinterInfo::defaultPrinter().isNull();
        TForm26 window;
        ModalScript script;
        script.then([](QDialog& voucher) { click(voucher, "Button5"); });
        script.then([](QDialog& preview) {
            // The preview is activated and awaited so that the Ctrl+P key event reaches a window
            // that has focus.
            preview.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&preview));
            QTest::keyClick(&preview, Qt::Key_P, Qt::ControlModifier);
        });
        payFrom(window, QStringLiteral("1"));
        QCOMPARE(fx->messages->texts(),
                 printer ? QStringList{} : QStringList{"Nincs alapértelmezett nyomtató."});
    }

    // Voucher numbers follow the greatest one recorded; a storno row carries the number of the
    // voucher it reverses, so it adds none.
    void consecutiveVoucherNumbers() {
        // The greatest kBizszam seeded is 41, so the next vouchers must be 42 and 43. The storno
        // row reuses number 9, and the row with NULL fields and the row with no kBerlokod still
        // count toward the greatest. New kKod values continue after the greatest seeded key, 8,
        // giving 9 and 10.
        adminExec(QStringLiteral(
            "INSERT INTO kifiz (kKod,kBerlokod,kNevKod,kDatum,kKiFt,kBizszam,kSzoveg) VALUES "
            "(7,1,2,'2009-03-10',500,9,NULL),(8,1,2,'2009-03-11',-500,9,'STORNO bizonylat. '),"
            "(3,1,3,NULL,NULL,41,NULL),(5,NULL,3,'2009-01-02',100,10,'')"));
        TForm26 window;
        // Each pass uses a fresh ModalScript. The second pass sees 42 already recorded and must
        // propose 43. The lambdas capture expected by reference, which stays valid for the pass in
        // which they run.
        for (const char* expected : {"42", "43"}) {
            ModalScript script;
            script.then([&](QDialog& voucher) {
                QCOMPARE(text(voucher, "Edit1"), QString::fromLatin1(expected));
                // Typing 100 replaces the proposed balance, so the stored amount is the one
                // entered.
                typeInto(voucher, "Edit4", QStringLiteral("100"));
                click(voucher, "Button5");
            });
            script.then([&](QDialog& preview) {
                QVERIFY(voucherTexts(preview).contains(QStringLiteral("Sorszám: ") +
                                                       QString::fromLatin1(expected)));
            });
            payFrom(window, QStringLiteral("1"));
            QVERIFY(script.finished());
        }
        // Only owner 1's rows are selected, so only the two new payments are listed, keyed 9 and
        // 10.
        QCOMPARE(rows("SELECT kKod, kBizszam, kKiFt FROM kifiz WHERE kNevKod = 1 ORDER BY kKod"),
                 (QStringList{"9|42|100", "10|43|100"}));
        QVERIFY(fx->messages->shown.empty());
    }

    // The voucher pays only the account computed for the highlighted owner.
    void voucherNeedsTheAccountOfTheHighlightedOwner_data() {
        QTest::addColumn<QString>("case_");
        QTest::newRow("no account yet") << "none";
        QTest::newRow("highlight moved") << "moved";
        QTest::newRow("account already paid") << "paid";
        QTest::newRow("account failed") << "failed";
    }
    void voucherNeedsTheAccountOfTheHighlightedOwner() {
        QFETCH(QString, case_);
        TForm26 window;
        window.show();
        highlight(QStringLiteral("1"));
        // The "none" row never computes an account. Every other row computes one for owner 1 and
        // then spoils it in its own way.
        if (case_ != QLatin1String("none"))
            click(window, "Button1");
        if (case_ == QLatin1String("moved")) {
            // The account belongs to owner 1, but the highlight now rests on owner 2, so the
            // voucher must be refused.
            highlight(QStringLiteral("2"));
        } else if (case_ == QLatin1String("paid")) {
            ModalScript script;
            // One payment with the proposed values empties the account, so a second Button7 has
            // nothing to pay.
            script.then([](QDialog& voucher) { click(voucher, "Button5"); });
            click(window, "Button7");
            QCOMPARE(adminValue("SELECT COUNT(*) FROM kifiz"), QStringLiteral("1"));
        } else if (case_ == QLatin1String("failed")) {
            // The payments cannot be read into the work table: the account is not whole.
            adminExec(QStringLiteral("ALTER TABLE egyenleg MODIFY ekBizszam TINYINT"));
            adminExec(QStringLiteral("INSERT INTO kifiz (kKod,kNevKod,kKiFt,kBizszam) "
                                     "VALUES (1,1,100,1000)"));
            fx->messages->clear();
            click(window, "Button1");
            adminExec(QStringLiteral("ALTER TABLE egyenleg MODIFY ekBizszam INT"));
            QVERIFY(fx->messages->texts().value(0).startsWith(
                QStringLiteral("Hiba: Újban, INSERT-append a dij-ban \n")));
        }
        // The message capture is cleared so that only what Button7 says is compared. The
        // ModalScript has no steps, and its empty shownWindows proves no window opened.
        fx->messages->clear();
        ModalScript script;
        click(window, "Button7");
        QCOMPARE(script.shownWindows, QStringList{});
        QCOMPARE(fx->messages->texts(), QStringList{"Előbb válassza ki a nevet!"});
    }

    // An owner with neither fees nor payments has no balance to propose: no voucher.
    void voucherWithoutABalanceIsNotShown() {
        // Owner 3 has neither fees nor payments, so there is no balance for the voucher to show.
        // The refusal is this error, not a voucher.
        TForm26 window;
        ModalScript script;
        payFrom(window, QStringLiteral("3"));
        QCOMPARE(script.shownWindows, QStringList{});
        QCOMPARE(fx->messages->texts(),
                 QStringList{"Hiba a kiadási pénztárbizonylat Edit-ben való megjelenitésekor!"});
    }

    // A work table that cannot be emptied stops the computation: nothing is added to the rows
    // left from another account, and no voucher can be made from them.
    void workTableThatCannotBeEmptiedStops() {
        // A leftover row for owner 2 sits in egyenleg, and the trigger makes every DELETE on it
        // fail. The computation for owner 1 must stop at the delete with one error.
        adminExec(QStringLiteral("INSERT INTO egyenleg (ejNevkod,edHkod,edEv,edFt,ekKiFt) "
                                 "VALUES (2,3,'2009',500,0)"));
        adminExec(QStringLiteral("CREATE TRIGGER no_delete BEFORE DELETE ON egyenleg FOR EACH ROW "
                                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'zárolva'"));
        TForm26 window;
        window.show();
        highlight(QStringLiteral("1"));
        click(window, "Button1");
        QCOMPARE(fx->messages->texts().size(), 1);
        QVERIFY(fx->messages->texts().value(0).startsWith(
            QStringLiteral("Hiba: egyenleg DELETE törlésekor\n")));
        // The leftover row stays alone, with nothing added for owner 1. edFt reads with four
        // decimals, as the column stores it.
        QCOMPARE(rows("SELECT ejNevkod, edFt FROM egyenleg"), QStringList{"2|500.0000"});
        for (const char* total : {"Edit2", "Edit3", "Edit4"})
            QCOMPARE(text(window, total), QString());
        fx->messages->clear();
        ModalScript script;
        click(window, "Button7");
        QCOMPARE(fx->messages->texts(), QStringList{"Előbb válassza ki a nevet!"});
    }

    // Totals: an owner with nothing shows three empty totals; a payment and its storno cancel; a
    // payment above the fees leaves a negative balance; a fee with fractions of a forint counts in
    // whole forints.
    void accountTotals_data() {
        // Each payments value is a list of VALUES tuples appended to one INSERT. For owner 2 the
        // balance is 500 − 700 = −200. For owner 1 the payment of 10000 and its storno of −10000
        // add up to 0, so the balance stays at the full 1233.
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("payments");
        QTest::addColumn<QStringList>("totals");
        QTest::newRow("nothing") << "3"
                                 << "" << QStringList{"", "", ""};
        QTest::newRow("payment and storno")
            << "1"
            << "(1,1,1,'2009-03-10',10000,5,''),(2,1,1,'2009-03-10',-10000,5,'STORNO bizonylat. ')"
            << QStringList{"1233", "0", "1233"};
        QTest::newRow("overpaid") << "2"
                                  << "(1,1,2,NULL,700,1,NULL)" << QStringList{"500", "700", "-200"};
    }
    void accountTotals() {
        QFETCH(QString, owner);
        QFETCH(QString, payments);
        QFETCH(QStringList, totals);
        // An empty value skips the insert, since "VALUES " with nothing after it would not be
        // valid SQL.
        if (!payments.isEmpty())
            adminExec(QStringLiteral("INSERT INTO kifiz (kKod,kBerlokod,kNevKod,kDatum,kKiFt,"
                                     "kBizszam,kSzoveg) VALUES ") +
                      payments);
        TForm26 window;
        window.show();
        highlight(owner);
        click(window, "Button1");
        QCOMPARE((QStringList{text(window, "Edit2"), text(window, "Edit3"), text(window, "Edit4")}),
                 totals);
        QVERIFY(fx->messages->shown.empty());
    }

    void feeWithFractionsIsPaidInWholeForints() {
        // With a fee of 233.4567 forints, the totals and the proposed amount must still read the
        // whole number 1233.
        adminExec(QStringLiteral("UPDATE dij SET dFt = 233.4567 WHERE dKod = 2"));
        TForm26 window;
        ModalScript script;
        script.then([](QDialog& voucher) {
            QCOMPARE(text(voucher, "Edit4"), QStringLiteral("1233"));
            // Button2 closes the voucher without recording anything, so kifiz stays empty and the
            // account remains.
            click(voucher, "Button2");
        });
        payFrom(window, QStringLiteral("1"));
        QCOMPARE(text(window, "Edit2"), QStringLiteral("1233"));
        QVERIFY(fx->messages->shown.empty());
        QCOMPARE(adminValue("SELECT COUNT(*) FROM kifiz"), QStringLiteral("0")); // "Mégsem"
    }

    // Nothing is recorded when the voucher cannot be printed or its amount read; the voucher
    // stays open with what was typed.
    void nothingRecordedWithoutAVoucher_data() {
        // error is the piece the single error message must contain: the template's file name, or
        // the rejected amount in quotes.
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("template_");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing template") << "1233" << false << "Lista11.frf";
        QTest::newRow("not a whole number") << "12a" << true << "'12a'";
        QTest::newRow("beyond 32 bits") << "3000000000" << true << "'3000000000'";
    }
    void nothingRecordedWithoutAVoucher() {
        QFETCH(QString, amount);
        QFETCH(bool, template_);
        QFETCH(QString, error);
        // Without the template the test switches to an empty directory, so Lista11.frf cannot be
        // found from the current path. The old directory is restored right after payFrom, before
        // any check that could return early.
        QTemporaryDir empty;
        const QString here = QDir::currentPath();
        if (!template_)
            QDir::setCurrent(empty.path());
        TForm26 window;
        ModalScript script;
        script.then([&](QDialog& voucher) {
            typeInto(voucher, "Edit4", amount);
            click(voucher, "Button5");
            // The voucher stays open and keeps what was typed, so the cashier can correct it.
            QVERIFY(voucher.isVisible());
            QCOMPARE(text(voucher, "Edit4"), amount);
        });
        payFrom(window, QStringLiteral("1"));
        QDir::setCurrent(here);
        // Only the voucher opened: no preview follows a failed print or read.
        QCOMPARE(script.shownWindows, QStringList{"TForm27"});
        QCOMPARE(fx->messages->shown.size(), size_t(1));
        QCOMPARE(fx->messages->shown[0].kind, Message::Kind::Error);
        QVERIFY2(fx->messages->shown[0].text.contains(error),
                 qPrintable(fx->messages->shown[0].text));
        QCOMPARE(adminValue("SELECT COUNT(*) FROM kifiz"), QStringLiteral("0"));
        // The account on the payment window is untouched, because nothing was recorded and the
        // work table was not emptied.
        QCOMPARE(text(window, "Edit4"), QStringLiteral("1233")); // the account stays
    }

    // A record that fails shows no voucher and leaves no row; the work table is emptied and the
    // voucher closes, as after a payment.
    void failedRecordShowsNoVoucher() {
        // Every insert into kifiz now fails with the trigger's text, which the message repeats
        // after the newline.
        adminExec(QStringLiteral("CREATE TRIGGER no_insert BEFORE INSERT ON kifiz FOR EACH ROW "
                                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'tele a lemez'"));
        TForm26 window;
        ModalScript script;
        script.then([](QDialog& voucher) { click(voucher, "Button5"); });
        payFrom(window, QStringLiteral("1"));
        QCOMPARE(script.shownWindows, QStringList{"TForm27"});
        QCOMPARE(fx->messages->texts(),
                 QStringList{"Hiba: Újban, INSERT-append a kifiz-ben \ntele a lemez"});
        QCOMPARE(adminValue("SELECT COUNT(*) FROM kifiz"), QStringLiteral("0"));
        // A single space in Edit4 shows the work table was emptied, as after a successful payment,
        // even though no row was written.
        QCOMPARE(text(window, "Edit4"), QStringLiteral(" "));
    }

    // Leaving "Kelt:" with no date: a real box says "Hibás dátum!" and the focus goes back; a
    // voucher printed with it records nothing.
    void unreadableDateIsRefused() {
        // The date check runs when the field loses focus and shows a real QMessageBox. The fixture
        // is switched to real boxes around that step and back to captured ones afterwards.
        TForm26 window;
        QString boxText;
        ModalScript script;
        script.then([&](QDialog& voucher) {
            QApplication::setActiveWindow(&voucher);
            QVERIFY(QTest::qWaitForWindowActive(&voucher));
            auto* date = voucher.findChild<QLineEdit*>(QStringLiteral("Edit3"));
            auto* amount = voucher.findChild<QLineEdit*>(QStringLiteral("Edit4"));
            date->setFocus();
            // February has no 30th, so leaving the field must raise the box.
            typeInto(voucher, "Edit3", QStringLiteral("2009.02.30"));
            fx->useRealBoxes();
            // The handler is armed before the Tab, because the box blocks in its own loop. Escape
            // closes it, and QTRY_COMPARE waits until the handler has run and focus is back on the
            // date.
            atNextRealBox([&](QMessageBox* box) {
                boxText = box->text();
                QTest::keyClick(box, Qt::Key_Escape);
            });
            QTest::keyClick(date, Qt::Key_Tab);
            QTRY_COMPARE(boxText, QStringLiteral("Hibás dátum!"));
            QTRY_COMPARE(voucher.focusWidget(), date);
            fx->useScriptedBoxes();
            // A good date passes without a word.
            typeInto(voucher, "Edit3", QStringLiteral("2009.02.28"));
            // With a valid date the focus may leave the field. The short wait lets focus events
            // run before the check.
            amount->setFocus();
            QTest::qWait(20);
            QCOMPARE(voucher.focusWidget(), amount);
            QVERIFY(fx->messages->shown.empty());
            // No Tab follows this text, so the focus-out check does not run. It reaches the record
            // step, whose insert fails with the kifiz error and leaves no row.
            typeInto(voucher, "Edit3", QStringLiteral("30.02.2009"));
            click(voucher, "Button5");
        });
        payFrom(window, QStringLiteral("1"));
        QCOMPARE(script.shownWindows, QStringList{"TForm27"});
        QVERIFY(fx->messages->texts().value(0).startsWith(
            QStringLiteral("Hiba: Újban, INSERT-append a kifiz-ben \n")));
        QCOMPARE(adminValue("SELECT COUNT(*) FROM kifiz"), QStringLiteral("0"));
    }

    // Leaving the amount writes its words; an amount that is no whole number is told in the
    // standard error box and the words stay.
    void amountWordsFollowTheAmount() {
        TForm26 window;
        ModalScript script;
        script.then([&](QDialog& voucher) {
            QApplication::setActiveWindow(&voucher);
            QVERIFY(QTest::qWaitForWindowActive(&voucher));
            auto* amount = voucher.findChild<QLineEdit*>(QStringLiteral("Edit4"));
            amount->setFocus();
            // Leaving the field with 1500 rewrites Label12 in words. QTRY_COMPARE waits for that
            // update.
            typeInto(voucher, "Edit4", QStringLiteral("1500"));
            QTest::keyClick(amount, Qt::Key_Tab);
            QTRY_COMPARE(text(voucher, "Label12"),
                         QStringLiteral("egyezer-ötszáz  00/100 forintot."));
            amount->setFocus();
            // A non-number on leaving the field gives exactly one captured error, and Label12
            // keeps the words of the last good amount.
            typeInto(voucher, "Edit4", QStringLiteral("ezer"));
            QTest::keyClick(amount, Qt::Key_Tab);
            QTRY_COMPARE(fx->messages->shown.size(), size_t(1));
            QCOMPARE(fx->messages->shown[0].kind, Message::Kind::Error);
            QCOMPARE(text(voucher, "Label12"), QStringLiteral("egyezer-ötszáz  00/100 forintot."));
            // Button2 cancels, so none of the typed amounts is recorded.
            click(voucher, "Button2");
        });
        payFrom(window, QStringLiteral("1"));
        QCOMPARE(adminValue("SELECT COUNT(*) FROM kifiz"), QStringLiteral("0"));
    }

    // The voucher's second tab lists the payments and storno rows of the account.
    void paymentsTabListsTheAccount() {
        // Owner 1 gets a payment of 500 and its storno, both with voucher 3. Owner 2 gets a
        // payment of 900, which must not appear in owner 1's list.
        adminExec(QStringLiteral(
            "INSERT INTO kifiz (kKod,kBerlokod,kNevKod,kDatum,kKiFt,kBizszam,kSzoveg) VALUES "
            "(1,1,1,'2009-03-10',500,3,''),(2,1,1,'2009-03-12',-500,3,'STORNO bizonylat. '),"
            "(3,1,2,'2009-03-12',900,4,'')"));
        TForm26 window;
        ModalScript script;
        script.then([](QDialog& voucher) {
            // Switching to the second tab shows the list drawn from ZQ82. The rows are read
            // straight from that dataset and sorted, since their order is not fixed.
            voucher.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
            QStringList listed;
            sql::Dataset& rows = *Data->ZQ82;
            for (rows.first(); !rows.eof(); rows.next())
                listed << QStringList{rows.fieldByName("jNeve").asString(),
                                      rows.fieldByName("ekDatum").asString(),
                                      rows.fieldByName("ekKiFt").asString(),
                                      rows.fieldByName("ekBizszam").asString()}
                              .join('|');
            listed.sort();
            QCOMPARE(listed, (QStringList{"Kovács Ödön|2009.03.10|500|3",
                                          "Kovács Ödön|2009.03.12|-500|3"}));
            // The grid on the tab shows the same two rows as the dataset.
            QCOMPARE(voucher.findChild<app::DbGrid*>("DBGrid2")->model()->rowCount(), 2);
        });
        payFrom(window, QStringLiteral("1"));
        QVERIFY(fx->messages->shown.empty());
    }

    // The windows at their real size fit a 1280x1024 screen, and no control runs out of its
    // parent.
    void windowsFitTheScreen() {
        TForm26 window;
        window.show();
        QVERIFY(window.width() <= 1280 && window.height() <= 1024);
        highlight(QStringLiteral("1"));
        // The account is computed before the voucher is built, so f_bizonylat has a balance to
        // fill in. It returns true when the voucher was filled.
        click(window, "Button1");
        TForm27 voucher(&window);
        QVERIFY(voucher.f_bizonylat());
        voucher.show();
        QCOMPARE(voucher.size(), QSize(600, 430));
        for (QWidget* form : {static_cast<QWidget*>(&window), static_cast<QWidget*>(&voucher)}) {
            for (QWidget* child : form->findChildren<QWidget*>()) {
                // Separate windows, hidden widgets, unnamed widgets and Qt's internal children
                // named with a "qt_" prefix are skipped. Every other widget must lie within its
                // parent's rectangle, and a failure names the form and the widget.
                if (child->isWindow() || !child->isVisibleTo(form) ||
                    child->objectName().isEmpty() ||
                    child->objectName().startsWith(QLatin1String("qt_")))
                    continue;
                const QRect inside = child->parentWidget()->rect();
                QVERIFY2(inside.contains(child->geometry()),
                         qPrintable(form->objectName() + '/' + child->objectName()));
            }
        }
        // After both forms have been built, ui::wiringFaults must report nothing.
        QVERIFY(ui::wiringFaults().isEmpty());
    }
};

// The class is declared with Q_OBJECT in this .cpp, so its generated moc file is included after
// the test main.
TAVRELO_TEST_MAIN(TestPayments)
#include "test_payments.moc"

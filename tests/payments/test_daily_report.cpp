// The daily cash report: a day's payments and storno rows, the day's totals as recorded and in
// cash, and the landscape print.
#include "PaymentsFixture.h"

#include "Unit34.h"

#include "DbWidgets.h"
#include "report/PreviewDialog.h"
#include "sql/Dataset.h"
#include "testsupport/TestMain.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

using namespace windowtest;
using testsupport::adminExec;

namespace {

// Setting the picker's date is all the operator's day choice takes; the tests below show the
// window answering it, filling Edit1 and the list for that day.
void pickDay(QWidget& w, const QDate& day) {
    w.findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(day);
}

// The listed rows as "voucher|amount|cash", in list order.
QStringList listed() {
    QStringList out;
    sql::Dataset& rows = *Data->ZQ70;
    // Only rows already loaded into the dataset are read.
    for (int r = 0; r < rows.loadedRows(); ++r) {
        // A negative index means the dataset has no kFt column, as after another day is picked
        // without collecting; "-" then stands in the cash place.
        const int cash = rows.fieldIndex(QStringLiteral("kFt"));
        out << QStringList{rows.text(r, rows.fieldIndex(QStringLiteral("kBizszam"))),
                           rows.text(r, rows.fieldIndex(QStringLiteral("kKiFt"))),
                           cash < 0 ? QStringLiteral("-") : rows.text(r, cash)}
                   .join('|');
    }
    return out;
}

// The day most of the data rows below fall on; other rows lie one day before or after it.
const QDate kDay(2009, 3, 10);

} // namespace

// One fixture, and so one fresh database and data module, serves every test; init rewrites the
// register before each one.
class TestDailyReport : public QObject {
    Q_OBJECT
    std::unique_ptr<PaymentsFixture> fx;

private slots:
    void initTestCase() {
        fx = std::make_unique<PaymentsFixture>(QStringLiteral("t_daily_report"));
    }
    void cleanupTestCase() { fx.reset(); }
    void init() { fx->reset(); }

    // On opening, both totals hold a single blank, not an empty string, and nothing is listed or
    // said.
    void openingShowsTodayAndNothingElse() {
        TForm34 window;
        window.show();
        QCOMPARE(window.findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->date(),
                 QDate::currentDate());
        QCOMPARE(text(window, "Edit1"), QStringLiteral(" "));
        QCOMPARE(text(window, "Edit2"), QStringLiteral(" "));
        QVERIFY(Data->ZQ70->isEmpty());
        QVERIFY(fx->messages->shown.empty());
    }

    // "Kigyüjtés": the recorded total, the total of the cash-rounded rows (not the rounding of the
    // total) and the rows by voucher number, a storno row beside its payment.
    void collectingADay_data() {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QStringList>("list");
        // A payment and its storno cancel: recorded 1233 - 1233 = 0, cash 1235 - 1235 = 0, and the
        // storno's cash is rounded like its payment.
        QTest::newRow("a payment and its storno")
            << "(1,1,1,'2009-03-10',1233,1,''),(2,1,1,'2009-03-10',-1233,1,'STORNO bizonylat. ')"
            << "0"
            << "0" << QStringList{"1|1233|1235", "1|-1233|-1235"};
        // The 800 of 1 March is not that day's, but its storno of 10 March is: recorded 1233 +
        // 1500 - 800 = 1933, cash 1235 + 1500 - 800 = 1935.
        QTest::newRow("1233, 1500 and the storno of 800")
            << "(1,1,3,'2009-03-01',800,3,''),(4,1,1,'2009-03-10',1233,5,''),"
               "(5,1,2,'2009-03-10',1500,6,NULL),(6,1,3,'2009-03-10',-800,3,'STORNO bizonylat. ')"
            << "1933"
            << "1935" << QStringList{"3|-800|-800", "5|1233|1235", "6|1500|1500"};
        // Cash rounding may go down: 1232 becomes 1230.
        QTest::newRow("one payment of 1232") << "(1,1,2,'2009-03-10',1232,9,'')"
                                             << "1232"
                                             << "1230" << QStringList{"9|1232|1230"};
        // With nothing on the day, both totals end up empty strings, unlike the single blank at
        // opening.
        QTest::newRow("no payment that day") << "(1,1,2,'2009-03-11',1232,9,'')"
                                             << ""
                                             << "" << QStringList{};
    }
    void collectingADay() {
        QFETCH(QString, day);
        QFETCH(QString, recorded);
        QFETCH(QString, cash);
        QFETCH(QStringList, list);
        adminExec(QStringLiteral("INSERT INTO kifiz (kKod,kBerlokod,kNevKod,kDatum,kKiFt,kBizszam,"
                                 "kSzoveg) VALUES ") +
                  day);
        TForm34 window;
        window.show();
        pickDay(window, kDay);
        click(window, "Button1");
        QCOMPARE(text(window, "Edit1"), recorded);
        QCOMPARE(text(window, "Edit2"), cash);
        // By voucher number; rows of one number (a payment and its storno) in any order.
        const QStringList shown = listed();
        // Voucher numbers never fall down the list; equal numbers may sit in either order.
        for (int r = 1; r < shown.size(); ++r)
            QVERIFY(shown[r - 1].section('|', 0, 0).toInt() <= shown[r].section('|', 0, 0).toInt());
        // Sorting both lists makes the comparison blind to the order within one voucher number.
        QStringList sorted = shown;
        sorted.sort();
        list.sort();
        QCOMPARE(sorted, list);
        // Collecting leaves the cursor on the last row; with no rows that is -1.
        QCOMPARE(Data->ZQ70->currentRow(), list.size() - 1);
        QCOMPARE(window.findChild<app::DbGrid*>("DBGrid1")->model()->rowCount(), list.size());
        QVERIFY(fx->messages->shown.empty());
    }

    // Another day picked: its recorded total and its rows without the cash column; the rounded
    // total stays the one last collected, and the print carries it.
    void changingTheDayAndPrinting() {
        // 10 March holds 1233 and 1500 (recorded 2733, cash 1235 + 1500 = 2735); 11 March holds
        // 1232.
        adminExec(QStringLiteral(
            "INSERT INTO kifiz (kKod,kBerlokod,kNevKod,kDatum,kKiFt,kBizszam,kSzoveg) VALUES "
            "(1,1,1,'2009-03-10',1233,5,'Vadászati haszonbérleti díj az elszámoló lap alapján'),"
            "(2,1,2,'2009-03-10',1500,6,NULL),(3,1,3,'2009-03-11',1232,7,'')"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("napi.pdf"));
        TForm34 window;
        window.show();
        pickDay(window, kDay);
        click(window, "Button1");
        // Picking the 11th shows its recorded 1232 at once, while Edit2 keeps the 2735 collected
        // for the 10th.
        pickDay(window, kDay.addDays(1));
        QCOMPARE(text(window, "Edit1"), QStringLiteral("1232"));
        QCOMPARE(text(window, "Edit2"), QStringLiteral("2735"));
        QCOMPARE(listed(), QStringList{"7|1232|-"});
        auto* grid = window.findChild<app::DbGrid*>("DBGrid1");
        // Column 4 is the cash column, empty after a mere day change; column 3 still carries the
        // amount.
        QCOMPARE(grid->columnTitle(4), QStringLiteral("Kifizetett (Ft)"));
        QCOMPARE(grid->model()->index(0, 4).data().toString(), QString());
        QCOMPARE(grid->model()->index(0, 3).data().toString(), QStringLiteral("1232"));

        // Back to the 10th before printing, so the header, the 2733 and the 2735 all belong to one
        // day.
        pickDay(window, kDay);
        ModalScript script;
        // Button7 opens the preview modally; the script checks it, waits until it is idle, then
        // saves it as PDF through an asker that returns the temporary path instead of asking.
        script.then([&](QDialog& preview) {
            auto* dialog = qobject_cast<report::PreviewDialog*>(&preview);
            QVERIFY(dialog);
            QVERIFY(dialog->document().landscape());
            const QStringList texts = dialog->document().page(0).texts();
            QVERIFY2(texts.contains(QStringLiteral("2009.03.10 napi pénztár kiadási jelentés ")),
                     qPrintable(texts.join('|')));
            QVERIFY(texts.contains(QStringLiteral("KI 5")));
            QVERIFY(texts.contains(QStringLiteral("Kovács Ödön")));
            QVERIFY(texts.contains(QStringLiteral("2733 Ft")));
            QVERIFY(texts.contains(QStringLiteral("2735 Ft")));
            QVERIFY(settlesIdle(preview));
            dialog->setPdfFileNameAsker([&](QWidget*) { return pdf; });
            click(preview, "pdfButton");
        });
        click(window, "Button7");
        QVERIFY(script.finished());
        QVERIFY2(fx->messages->shown.empty(), qPrintable(fx->messages->texts().join('|')));
        QVERIFY(ui::wiringFaults().isEmpty());

        // The external pdfinfo tool reports the page size as width x height; a width above the
        // height proves the saved page is landscape.
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished());
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(out);
        QVERIFY2(size.hasMatch(), qPrintable(out));
        QVERIFY(size.captured(1).toDouble() > size.captured(2).toDouble());
    }
};

TAVRELO_TEST_MAIN(TestDailyReport)
#include "test_daily_report.moc"

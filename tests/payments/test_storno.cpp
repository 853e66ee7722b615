// Payment storno: the selection window and the storno voucher, driven as the cashier drives them.
#include "PaymentsFixture.h"

#include "Unit28.h"
#include "Unit29.h"

#include "DbWidgets.h"
#include "sql/Dataset.h"
#include "sql/Query.h"
#include "testsupport/TestMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace windowtest;
using testsupport::adminExec;
using testsupport::adminValue;

namespace {

// A failed lookup fails the test and returns only from this helper. On success the current row of
// ZQ30 is the owner with that jKod.
void highlightOwner(const QString& code) {
    QVERIFY(Data->ZQ30->locateExact(QStringLiteral("jKod"), code));
}

// Moves the current row of the payment list ZQ70 to the payment with that kKod. Button7 reverses
// or refuses whichever payment is current.
void highlightPayment(const QString& code) {
    QVERIFY(Data->ZQ70->locateExact(QStringLiteral("kKod"), code));
}

// Payments of Kovács Ödön (1233, voucher 1) and Őri Árpád (12000, voucher 17).
void payments() {
    // Seeds two payments, keyed 1 and 2, so a storno written by the tests gets the key 3.
    adminExec(QStringLiteral(
        "INSERT INTO kifiz (kKod,kBerlokod,kNevKod,kDatum,kKiFt,kBizszam,kSzoveg) VALUES "
        "(1,1,1,'2009-03-10',1233,1,'Vadászati haszonbérleti díj az elszámoló lap alapján'),"
        "(2,1,2,'2009-03-10',12000,17,NULL)"));
}

// Ordering by kKod keeps the row lists comparable from one call to the next.
const QString kRows = QStringLiteral(
    "SELECT kKod, kBerlokod, kNevKod, kDatum, kKiFt, kBizszam, kSzoveg FROM kifiz ORDER BY kKod");

} // namespace

// One fixture, named t_storno, serves the whole class and is reset before each test function.
class TestStorno : public QObject {
    Q_OBJECT
    std::unique_ptr<PaymentsFixture> fx;

private slots:
    void initTestCase() { fx = std::make_unique<PaymentsFixture>(QStringLiteral("t_storno")); }
    void cleanupTestCase() { fx.reset(); }
    void init() { fx->reset(); }

    // A storno row: the negated amount with the payment's voucher number and date; the payment
    // can be reversed once, and a storno row not at all.
    void reversingAPayment() {
        payments();
        TForm28 window;
        window.show();
        highlightOwner(QStringLiteral("1"));
        click(window, "Button1");
        // Button1 fills ZQ70 with the highlighted owner's payments only, one here. Edit3 holds
        // their total.
        QCOMPARE(Data->ZQ70->recordCount(), 1);
        QCOMPARE(text(window, "Edit3"), QStringLiteral("1233"));

        ModalScript script;
        script.then([](QDialog& storno) {
            QCOMPARE(storno.windowTitle(), QStringLiteral("Stornó"));
            QCOMPARE(text(storno, "Edit1"), QStringLiteral("1"));
            QCOMPARE(text(storno, "Edit2"), QStringLiteral("Kovács Ödön"));
            QCOMPARE(text(storno, "Edit3"), QStringLiteral("2009.03.10"));
            // The storno voucher proposes the negated amount. The words in Label12 are those of
            // the unsigned 1233.
            QCOMPARE(text(storno, "Edit4"), QStringLiteral("-1233"));
            QCOMPARE(text(storno, "Edit5"), QStringLiteral("STORNO bizonylat. "));
            QCOMPARE(text(storno, "Edit6"), QString());
            QCOMPARE(text(storno, "Label12"),
                     QStringLiteral("egyezer-kettöszázharminchárom  00/100 forintot."));
            QCOMPARE(text(storno, "Label16"), QStringLiteral("9941 Őriszentpéter Fő út 3."));
            // Only the date may be changed. The number, name, amount and text come from the
            // payment.
            for (const char* edit : {"Edit1", "Edit2", "Edit4", "Edit5", "Edit6"})
                QVERIFY(storno.findChild<QLineEdit*>(edit)->isReadOnly());
            QVERIFY(!storno.findChild<QLineEdit*>("Edit3")->isReadOnly());
            click(storno, "Button5");
        });
        click(window, "Button7");
        QVERIFY(script.finished());
        QVERIFY2(fx->messages->shown.empty(), qPrintable(fx->messages->texts().join('|')));
        // mid(2) skips the two seeded rows. The new row 3 carries the owner, date and voucher
        // number of payment 1, with the amount negated.
        QCOMPARE(rows(kRows).mid(2), QStringList{"3|1|1|2009-03-10|-1233|1|STORNO bizonylat. "});
        // The list is read again: the storno row shows with the payment, the total nets out.
        QCOMPARE(Data->ZQ70->recordCount(), 2);
        // The list is read again and the total nets out: 1233 + (−1233) = 0.
        QCOMPARE(text(window, "Edit3"), QStringLiteral("0"));

        const QStringList before = rows(kRows);
        // Each pair is a payment key and the one refusal it must bring: payment 1 is already
        // reversed, and row 3 is itself a storno. Neither may open a window or change kifiz.
        for (const auto& [payment, refusal] :
             {std::pair<const char*, const char*>{"1", "Ez a kifizetés már stornózva van!"},
              std::pair<const char*, const char*>{"3", "Storno tétel nem stornózható!"}}) {
            fx->messages->clear();
            highlightPayment(QString::fromLatin1(payment));
            ModalScript refused;
            click(window, "Button7");
            QCOMPARE(refused.shownWindows, QStringList{});
            QCOMPARE(fx->messages->texts(), QStringList{QString::fromUtf8(refusal)});
        }
        QCOMPARE(rows(kRows), before);
    }

    // The storno row belongs to the owner of the reversed payment, whoever is highlighted; the
    // voucher shows that owner. A changed date is the storno's date.
    void stornoTakesThePaymentsOwner() {
        payments();
        TForm28 window;
        window.show();
        // The list is filled for owner 2, and then the highlight moves to owner 3 before Storno is
        // clicked.
        highlightOwner(QStringLiteral("2"));
        click(window, "Button1");
        highlightOwner(QStringLiteral("3"));
        ModalScript script;
        script.then([](QDialog& storno) {
            QCOMPARE(text(storno, "Edit2"), QStringLiteral("Őri Árpád"));
            QCOMPARE(storno.findChild<app::DbText*>("DBText1")->text(),
                     QStringLiteral("Őri Árpád"));
            QCOMPARE(text(storno, "Label12"), QStringLiteral("tizenkettöezer- 00/100 forintot."));
            typeInto(storno, "Edit3", QStringLiteral("2009.04.01"));
            click(storno, "Button5");
        });
        click(window, "Button7");
        // The row goes to owner 2 with the typed date and voucher number 17. Owner 3, who is
        // highlighted, plays no part.
        QCOMPARE(rows("SELECT kNevKod, kDatum, kKiFt, kBizszam FROM kifiz WHERE kKiFt < 0"),
                 QStringList{"2|2009-04-01|-12000|17"});
        QCOMPARE(text(window, "Edit3"), QStringLiteral("0"));
    }

    // "Storno" before "Név kiválasztás" does nothing, even with payment rows another window left
    // in the slot.
    void stornoBeforeChoosingDoesNothing() {
        payments();
        sql::Query& left = *Data->ZQ70;
        // Another window's query is left open on ZQ70 with every payment, joined to owners.
        left.setSql(
            {QStringLiteral("SELECT * FROM kifiz JOIN tulaj ON tulaj.jKod = kifiz.kNevkod")});
        left.open();
        TForm28 window;
        window.show();
        // Opening TForm28 empties ZQ70, so the leftover rows cannot be reversed before an owner is
        // chosen.
        QVERIFY(Data->ZQ70->isEmpty());
        ModalScript script;
        click(window, "Button7");
        QCOMPARE(script.shownWindows, QStringList{});
        QVERIFY(fx->messages->shown.empty());
        // Storno does nothing: no window, no message, and still only the two seeded rows.
        QCOMPARE(adminValue("SELECT COUNT(*) FROM kifiz"), QStringLiteral("2"));
    }

    // An owner without payments: an empty list and total; "Storno" cannot fill a voucher.
    void ownerWithoutPayments() {
        payments();
        TForm28 window;
        window.show();
        highlightOwner(QStringLiteral("3"));
        click(window, "Button1");
        QVERIFY(Data->ZQ70->isEmpty());
        // An owner with no payments leaves an empty list and an empty total. Storno then refuses
        // with the display error.
        QCOMPARE(text(window, "Edit3"), QString());
        ModalScript script;
        click(window, "Button7");
        QCOMPARE(script.shownWindows, QStringList{});
        QCOMPARE(fx->messages->texts(),
                 QStringList{"Hiba a kiadási pénztárbizonylat Storno-ben való megjelenitésekor!"});
    }

    // Nothing is written when the insert fails, the date cannot be read or the payment was
    // reversed while its storno voucher was open; the voucher closes either way.
    void stornoThatCannotBeWritten_data() {
        // meanwhile is an SQL statement run while the storno voucher is open, or empty when there
        // is none. In every row the voucher must close, with exactly the given message and no new
        // row.
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        QTest::newRow("insert fails")
            << "CREATE TRIGGER no_insert BEFORE INSERT ON kifiz FOR EACH ROW "
               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'tele a lemez'"
            << "2009.03.10"
            << "Hiba: Storno, INSERT-append a kifiz-ben \ntele a lemez";
        QTest::newRow("reversed meanwhile")
            << "INSERT INTO kifiz (kKod,kNevKod,kKiFt,kBizszam) VALUES (9,1,-1233,1)"
            << "2009.03.10"
            << "Ez a kifizetés már stornózva van!";
        QTest::newRow("unreadable date") << ""
                                         << "2009.13.01"
                                         << "Hiba: Storno, INSERT-append a kifiz-ben \n"
                                            "'2009.13.01' nem érvényes dátum.";
    }
    void stornoThatCannotBeWritten() {
        QFETCH(QString, meanwhile);
        QFETCH(QString, date);
        QFETCH(QString, message);
        payments();
        TForm28 window;
        window.show();
        highlightOwner(QStringLiteral("1"));
        click(window, "Button1");
        QStringList before;
        ModalScript script;
        script.then([&](QDialog& storno) {
            if (!meanwhile.isEmpty())
                adminExec(meanwhile);
            // The rows are taken after the meanwhile statement, so the comparison checks only what
            // the storno itself would have written.
            before = rows(kRows);
            typeInto(storno, "Edit3", date);
            click(storno, "Button5");
            QVERIFY(!storno.isVisible());
        });
        click(window, "Button7");
        QVERIFY(script.finished());
        QCOMPARE(fx->messages->texts(), QStringList{message});
        QCOMPARE(rows(kRows), before);
    }

    // The owner list: opens on the owner of g_owner_key with the caption of g_list_order; three
    // column titles re-sort it; the search edit finds by the beginning of the name.
    void ownerList_data() {
        // first is the owner current after the re-sort. An empty caption marks a title that does
        // not re-sort: the caption and the current owner stay as they were.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("first");
        QTest::newRow("Kód") << "Kód"
                             << "A lista, \"Kód\" szerint"
                             << "Kovács Ödön";
        QTest::newRow("Neve") << "Neve"
                              << "A lista, \"Név\" szerint"
                              << "Kovács Ödön";
        QTest::newRow("Helységnév") << "Helységnév"
                                    << "A lista, \"Település\" szerint"
                                    << "Szűcs Éva";
        QTest::newRow("Anyja") << "Anyja"
                               << ""
                               << "";
    }
    void ownerList() {
        QFETCH(QString, title);
        QFETCH(QString, caption);
        QFETCH(QString, first);
        // g_owner_key is set before the window is built, so the list opens on owner 2 in name
        // order.
        g_owner_key = QStringLiteral("2");
        TForm28 window;
        window.show();
        auto* label = window.findChild<QLabel*>(QStringLiteral("Label18"));
        QCOMPARE(Data->ZQ30->fieldByName("jNeve").asString(), QStringLiteral("Őri Árpád"));
        QCOMPARE(label->text(), QStringLiteral("A lista, \"Név\" szerint"));
        // The grid's titleClicked signal is emitted directly, as a click on that column title
        // would.
        emit window.findChild<app::DbGrid*>(QStringLiteral("DBGrid1"))->titleClicked(title);
        if (caption.isEmpty()) {
            QCOMPARE(label->text(), QStringLiteral("A lista, \"Név\" szerint"));
            QCOMPARE(Data->ZQ30->fieldByName("jNeve").asString(), QStringLiteral("Őri Árpád"));
            return;
        }
        QCOMPARE(label->text(), caption);
        QCOMPARE(Data->ZQ30->fieldByName("jNeve").asString(), first);
        // Searching for "sz" finds Szűcs Éva by the beginning of the name and puts the list back
        // in name order, whatever order was chosen before.
        typeInto(window, "Edit1", QStringLiteral("sz"));
        click(window, "Button6");
        QCOMPARE(Data->ZQ30->fieldByName("jNeve").asString(), QStringLiteral("Szűcs Éva"));
        QCOMPARE(label->text(), QStringLiteral("A lista, \"Név\" szerint"));
    }
};

// The Q_OBJECT class is declared in this .cpp, so its moc file is included after the test main.
TAVRELO_TEST_MAIN(TestStorno)
#include "test_storno.moc"

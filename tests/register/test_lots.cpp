// The lot register and lot entry dialog, driven as the operator drives them.
#include "RegisterFixture.h"

#include "ListBehaviours.h"
#include "Unit4.h"
#include "Unit5.h"

#include "testsupport/TestDatabase.h"
#include "testsupport/TestMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "report/PreviewDialog.h"

using namespace windowtest;
using testsupport::adminExec;
using testsupport::adminQuery;
using testsupport::adminValue;

namespace {

// Three lots: codes 9 and 10 sort as numbers, lot numbers sort 0112 < 012/3 < 045/1.
void threeLots() {
    // Every row carries lessee code 1, and IDt is left to the database. The highest code is 10, so
    // a new lot expects 11. The areas sum to 12.5 + 3.2104 + 7.75 = 23.4604, the total the print
    // test looks for.
    adminExec(QStringLiteral(
        "INSERT INTO hrsz (tKod,tHRSZ,tTelepules,tFekves,tHA,tAK,tHanyad,tMegjegyzes,tBERLOkod,"
        "tMuvag,tMo) VALUES "
        "(9,'012/3','Őriszentpéter','külterület',12.5,45.3,120,'',1,'szántó','3'),"
        "(10,'045/1','Szalafő','belterület',3.2104,10.2,24,'erdő széle',1,'erdő','5'),"
        "(2,'0112','Ispánk','külterület',7.75,22.1,6,'',1,'rét','4')"));
}

// Reads a field of the shared query Data->ZQ20 at its current row, as text. The register, the
// entry dialog and these tests all move that same query, so this shows where the window left it.
QString currentLot(const char* field = "tHRSZ") {
    return Data->ZQ20->fieldByName(QString::fromLatin1(field)).asString();
}

// Fills the lot entry dialog with a valid lot.
void fillLot(QDialog& d, const QString& hrsz) {
    // Edit5 and Edit9 are left as the dialog fills them: the first test expects Edit5 to hold a
    // default. Decimals are typed with a comma, as an operator types them. Edit8 is a whole number
    // because a fraction there is refused.
    typeInto(d, "Edit3", hrsz);
    typeInto(d, "Edit4", QStringLiteral("Kondorfa"));
    typeInto(d, "Edit11", QStringLiteral("szántó"));
    typeInto(d, "Edit12", QStringLiteral("2"));
    typeInto(d, "Edit6", QStringLiteral("1,25"));
    typeInto(d, "Edit7", QStringLiteral("3,5"));
    typeInto(d, "Edit8", QStringLiteral("48"));
}

} // namespace

// One fixture serves the whole test case. Messages the code would show are collected in
// fx->messages, so the tests can compare their text and kind instead of answering boxes.
class TestLots : public QObject {
    Q_OBJECT
    std::unique_ptr<RegisterFixture> fx;

private slots:
    void initTestCase() { fx = std::make_unique<RegisterFixture>(QStringLiteral("t_lots")); }
    void cleanupTestCase() { fx.reset(); }
    // Each test function relies on this reset for an empty hrsz table and no recorded messages;
    // the empty-table test expects code 1 from it.
    void init() { fx->reset(); }

    // The script's steps run in order as each modal window appears: first the register, then the
    // entry dialog that its Button1 opens. With codes 9, 10 and 2 present, the new lot must get 10
    // + 1 = 11, lessee code 1, and the area typed as "1,25" must come back as 1.2500.
    void newLotTakesHighestCodePlusOne() {
        threeLots();
        ModalScript script;
        script.then([](QDialog& reg) { click(reg, "Button1"); });
        script.then([](QDialog& d) {
            // The lot position field already holds this value before the operator types anything.
            QCOMPARE(d.findChild<QLineEdit*>("Edit5")->text(), QStringLiteral("külterület"));
            fillLot(d, QStringLiteral("077/2"));
            click(d, "Button1");
            QCOMPARE(d.result(), int(QDialog::Accepted));
        });
        // Read before the insert, so the new row's IDt can be checked as exactly one more.
        const int lastId = adminValue("SELECT MAX(IDt) FROM hrsz").toInt();
        TForm4 reg;
        // Blocks until the register closes; the script's steps run inside this call.
        ui::showModal(reg);
        // Fails if the entry dialog never opened, since its step would not have run.
        QVERIFY(script.finished());
        QCOMPARE(adminValue("SELECT tKod FROM hrsz WHERE tHRSZ='077/2'"), QStringLiteral("11"));
        QCOMPARE(adminValue("SELECT tBERLOkod FROM hrsz WHERE tHRSZ='077/2'"), QStringLiteral("1"));
        QCOMPARE(adminValue("SELECT tHA FROM hrsz WHERE tHRSZ='077/2'"), QStringLiteral("1.2500"));
        QCOMPARE(adminValue("SELECT tHanyad FROM hrsz WHERE tHRSZ='077/2'"), QStringLiteral("48"));
        // The identifier comes from the database.
        QCOMPARE(adminValue("SELECT IDt FROM hrsz WHERE tHRSZ='077/2'").toInt(), lastId + 1);
        // The list is back in lot-number order on its first lot.
        QCOMPARE(currentLot(), QStringLiteral("0112"));
        QVERIFY(fx->messages.shown.empty());
    }

    // A change made by another client shows at the next opening of the same window and of a new
    // one: nothing answers a read with rows read earlier.
    void changeByAnotherClientShowsAtTheNextOpening() {
        threeLots();
        // Opens the given register modally, finds code 2 in the shared query and checks its town,
        // then closes the window. The caller sees a failure through script.finished().
        const auto showsTown = [](QDialog& reg, const QString& town) {
            ModalScript script;
            script.then([town](QDialog& shown) {
                // locateExact must find the row; otherwise the town comparison would check some
                // other lot.
                QVERIFY(Data->ZQ20->locateExact(QStringLiteral("tKod"), QStringLiteral("2")));
                QCOMPARE(currentLot("tTelepules"), town);
                shown.reject();
            });
            ui::showModal(reg);
            QVERIFY(script.finished());
        };
        TForm4 reg;
        showsTown(reg, QStringLiteral("Ispánk"));
        // The change goes through the admin connection, as another client would make it, so only a
        // fresh read can show it.
        adminExec(QStringLiteral("UPDATE hrsz SET tTelepules='Ispánk-Felső' WHERE tKod=2"));
        showsTown(reg, QStringLiteral("Ispánk-Felső"));
        adminExec(QStringLiteral("UPDATE hrsz SET tTelepules='Ispánk-Alsó' WHERE tKod=2"));
        // A new window must read the change too, not only the window reopened above.
        TForm4 fresh;
        showsTown(fresh, QStringLiteral("Ispánk-Alsó"));
    }

    // The first lot of an empty table gets code 1.
    void firstLotOfEmptyTableGetsCodeOne() {
        // threeLots is not called, so after reset the table is empty and the new lot must get code
        // 1.
        ModalScript script;
        script.then([](QDialog& d) {
            fillLot(d, QStringLiteral("1"));
            click(d, "Button1");
        });
        // The caption is set before the dialog is built. This one is used by every new-lot test;
        // the change tests set the change caption and load a row with f_hrsz.
        g_entry_caption = QStringLiteral("Új HRSZ");
        TForm5 dialog;
        // showModal returns the dialog's result; Button1 with valid input must give Accepted.
        QCOMPARE(ui::showModal(dialog), int(QDialog::Accepted));
        QCOMPARE(adminValue("SELECT tKod FROM hrsz"), QStringLiteral("1"));
    }

    void changeKeepsIdentityAndStandsOnTheLot() {
        threeLots();
        // A lessee code other than 1 shows that a change keeps the stored value rather than
        // setting it as a new lot does.
        adminExec(QStringLiteral("UPDATE hrsz SET tBERLOkod = 7 WHERE tKod = 10"));
        const QString id = adminValue("SELECT IDt FROM hrsz WHERE tKod=10");
        ModalScript script;
        script.then([](QDialog& reg) {
            // The register's step puts the shared query on code 10 before Button2, so the entry
            // dialog opens on that lot.
            Data->ZQ20->locateExact(QStringLiteral("tKod"), QStringLiteral("10"));
            click(reg, "Button2");
        });
        script.then([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Helyrajzi szám módositás"));
            // The stored 3.2104 is shown with a comma, and the row's own position replaces the
            // default.
            QCOMPARE(d.findChild<QLineEdit*>("Edit6")->text(), QStringLiteral("3,2104"));
            QCOMPARE(d.findChild<QLineEdit*>("Edit5")->text(), QStringLiteral("belterület"));
            typeInto(d, "Edit4", QStringLiteral("Szalafő-Pityerszer"));
            click(d, "Button1");
        });
        TForm4 reg;
        ui::showModal(reg);
        // Still three rows: the change updates the row in place under the same IDt, code and
        // lessee code.
        QCOMPARE(adminValue("SELECT COUNT(*) FROM hrsz"), QStringLiteral("3"));
        QCOMPARE(adminValue("SELECT IDt FROM hrsz WHERE tTelepules='Szalafő-Pityerszer'"), id);
        QCOMPARE(adminValue("SELECT tKod FROM hrsz WHERE IDt=" + id), QStringLiteral("10"));
        QCOMPARE(adminValue("SELECT tBERLOkod FROM hrsz WHERE IDt=" + id), QStringLiteral("7"));
        // After the change the register stands on the changed lot.
        QCOMPARE(currentLot("tKod"), QStringLiteral("10"));
    }

    // Each row names the field to blank and the only message expected for it.
    void requiredFields_data() {
        QTest::addColumn<QString>("blank");
        QTest::addColumn<QString>("message");
        QTest::newRow("HRSZ") << "Edit3"
                              << "Üres helyrajzi szám!";
        QTest::newRow("település") << "Edit4"
                                   << "Üres helységnév!";
        QTest::newRow("ha,m2") << "Edit6"
                               << "Nics megadva a ha,m2!";
        QTest::newRow("T.hányad") << "Edit8"
                                  << "Nics megadva a T.hányad!";
        QTest::newRow("müv.ág") << "Edit11"
                                << "Nics megadva a müv.ág!";
    }
    // A valid lot is filled, then one required field is set to spaces and the optional Edit12 is
    // emptied. Exactly one message must appear, focus must land on the blanked field, the dialog
    // must stay open and no row may be written.
    void requiredFields() {
        QFETCH(QString, blank);
        QFETCH(QString, message);
        threeLots();
        g_entry_caption = QStringLiteral("Új HRSZ");
        TForm5 d;
        d.show();
        fillLot(d, QStringLiteral("5/1"));
        // Blanks alone count as empty; a later empty field does not matter.
        typeInto(d, blank.toLatin1().constData(), QStringLiteral("   "));
        typeInto(d, "Edit12", QString());
        click(d, "Button1");
        QCOMPARE(fx->messages.texts(), QStringList{message});
        // Depending on whether the window is active, focus is reported by the application or only
        // by the dialog; either way it must be the blanked field.
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                             : d.focusWidget()->objectName(),
                 blank);
        QVERIFY(d.isVisible());
        QCOMPARE(adminValue("SELECT COUNT(*) FROM hrsz"), QStringLiteral("3"));
    }

    // The first empty field in the register's order wins.
    void requiredFieldsInOrder() {
        // With every field empty, only the lot number message appears: the checks stop at the
        // first field that fails.
        g_entry_caption = QStringLiteral("Új HRSZ");
        TForm5 d;
        d.show();
        click(d, "Button1");
        QCOMPARE(fx->messages.texts(), QStringList{"Üres helyrajzi szám!"});
    }

    // The first dialog stores the lot number with its two leading spaces. The second stores a
    // number threeLots already holds, so that number counts 2 and no message is shown.
    void leadingBlanksKeptAndDuplicateAccepted() {
        threeLots();
        g_entry_caption = QStringLiteral("Új HRSZ");
        TForm5 d;
        d.show();
        fillLot(d, QStringLiteral("  012/3"));
        click(d, "Button1");
        TForm5 again;
        again.show();
        fillLot(again, QStringLiteral("012/3"));
        click(again, "Button1");
        QCOMPARE(adminValue("SELECT COUNT(*) FROM hrsz WHERE tHRSZ='  012/3'"),
                 QStringLiteral("1"));
        QCOMPARE(adminValue("SELECT COUNT(*) FROM hrsz WHERE tHRSZ='012/3'"), QStringLiteral("2"));
        QVERIFY(fx->messages.shown.empty());
    }

    // A failed write shows its message, rolls back and keeps the dialog open with the input.
    void failedWriteKeepsDialogOpen_data() {
        // Each row makes the database insert fail after the dialog's own checks pass: a number
        // with two commas, a 41-character lot number, or a character outside cp1250.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("value");
        QTest::newRow("two commas") << "Edit6"
                                    << "1,2,5";
        QTest::newRow("too long") << "Edit3" << QString(41, QLatin1Char('x'));
        QTest::newRow("not in cp1250") << "Edit9" << QStringLiteral("✓ rendben");
    }
    // After the failure the dialog must show one message with the insert prefix, keep the bad
    // input and leave no row. The field is then corrected and saved again in the same dialog.
    void failedWriteKeepsDialogOpen() {
        QFETCH(QString, edit);
        QFETCH(QString, value);
        threeLots();
        g_entry_caption = QStringLiteral("Új HRSZ");
        TForm5 d;
        d.show();
        fillLot(d, QStringLiteral("99"));
        typeInto(d, edit.toLatin1().constData(), value);
        click(d, "Button1");
        QCOMPARE(fx->messages.shown.size(), size_t(1));
        QVERIFY(fx->messages.shown[0].text.startsWith("Hiba: Újban, INSERT-append a HRSZ-ban "));
        QVERIFY(d.isVisible());
        QCOMPARE(d.findChild<QLineEdit*>(edit)->text(), value);
        QCOMPARE(adminValue("SELECT COUNT(*) FROM hrsz"), QStringLiteral("3"));
        // Nothing of the transaction is left open: the server knows of no transaction (the code
        // was read locked inside it), and a later insert commits on its own.
        QVERIFY(!Data->ZCon1.inTransaction());
        QCOMPARE(testsupport::openTransactions(), QStringLiteral("0"));
        // Edit3 gets back a valid lot number; the other fields get "1". For Edit9 the remark is
        // then replaced with plain text, so that field passes too.
        typeInto(d, edit.toLatin1().constData(), edit == "Edit3" ? "99" : "1");
        if (edit == "Edit9")
            typeInto(d, "Edit9", QStringLiteral("rendben"));
        click(d, "Button1");
        // The corrected insert commits on its own: four rows.
        QCOMPARE(adminValue("SELECT COUNT(*) FROM hrsz"), QStringLiteral("4"));
    }

    void changeFailureShowsChangeMessage() {
        threeLots();
        // Ordered by lot number, so the query stands on the first lot, '0112', which f_hrsz then
        // loads into the dialog.
        Data->ZQ20->setSql({"SELECT * FROM hrsz", "ORDER BY tHRSZ"});
        Data->ZQ20->open();
        g_entry_caption = QStringLiteral("Helyrajzi szám módositás");
        TForm5 d;
        QVERIFY(d.f_hrsz());
        d.show();
        typeInto(d, "Edit7", QStringLiteral("1,2,5"));
        click(d, "Button1");
        // The message uses the change prefix, REPLACE-edit, and the failed change leaves no
        // transaction open.
        QVERIFY(fx->messages.texts().value(0).startsWith("Hiba: Újban, REPLACE-edit a HRSZ-ban "));
        QVERIFY(d.isVisible());
        QCOMPARE(testsupport::openTransactions(), QStringLiteral("0"));
    }

    // Rows written by another tool may leave hidden numbers NULL: a change keeps them NULL, and
    // an empty optional number (AK) is stored as NULL, in both paths.
    void emptyNumbersAreNull() {
        // The row has NULL code, area (AK) and lessee code, as another tool may leave them.
        adminExec(QStringLiteral(
            "INSERT INTO hrsz (tKod,tHRSZ,tTelepules,tHA,tAK,tHanyad,tBERLOkod,tMuvag) VALUES "
            "(NULL,'7/7','Őrimagyarósd',2.5,NULL,12,NULL,'rét')"));
        // Reopened so the shared query sees the row written through the admin connection.
        app::reopen(*Data->ZQ20, {"SELECT * FROM hrsz", "ORDER BY tHRSZ"});
        g_entry_caption = QStringLiteral("Helyrajzi szám módositás");
        TForm5 change;
        QVERIFY(change.f_hrsz());
        change.show();
        typeInto(change, "Edit9", QStringLiteral("másik eszközből"));
        click(change, "Button1");
        QVERIFY2(fx->messages.shown.empty(), qPrintable(fx->messages.texts().join('|')));
        // NULL comes back from adminQuery as a null QString. Only the remark changed; the three
        // NULLs stayed NULL.
        QCOMPARE(adminQuery("SELECT tKod, tAK, tBERLOkod, tMegjegyzes FROM hrsz"),
                 (QList<QStringList>{{QString(), QString(), QString(), "másik eszközből"}}));

        g_entry_caption = QStringLiteral("Új HRSZ");
        TForm5 fresh;
        fresh.show();
        fillLot(fresh, QStringLiteral("8/8"));
        // An empty AK on a new lot is stored as NULL. The only other row has no code, so the new
        // lot gets code 1, as in an empty table.
        typeInto(fresh, "Edit7", QString());
        click(fresh, "Button1");
        QVERIFY2(fx->messages.shown.empty(), qPrintable(fx->messages.texts().join('|')));
        QCOMPARE(adminQuery("SELECT tAK, tKod FROM hrsz WHERE tHRSZ='8/8'"),
                 (QList<QStringList>{{QString(), "1"}}));
    }

    // T.hányad becomes each new share's denominator: a fraction is refused, never cut.
    void denominatorMustBeWhole() {
        threeLots();
        g_entry_caption = QStringLiteral("Új HRSZ");
        TForm5 d;
        d.show();
        fillLot(d, QStringLiteral("6/6"));
        // 12,5 is refused with its own message when saving, with focus on Edit8. The field has no
        // validator, so typing alone cannot stop it.
        typeInto(d, "Edit8", QStringLiteral("12,5"));
        click(d, "Button1");
        QCOMPARE(fx->messages.texts(), QStringList{"A T.hányad egész szám legyen!"});
        QCOMPARE(d.focusWidget(), d.findChild<QLineEdit*>("Edit8"));
        QVERIFY(d.isVisible());
        QCOMPARE(adminValue("SELECT COUNT(*) FROM hrsz"), QStringLiteral("3"));
        // The field keeps no key filter.
        QVERIFY(!d.findChild<QLineEdit*>("Edit8")->validator());
    }

    void deleteRules() {
        threeLots();
        // The share row points at lot code 9 through hHRSZkod, which makes that lot used.
        adminExec("INSERT INTO hanyad (hKod,hHRSZkod,hNEVkod,hHanyada,hHanyad) VALUES (1,9,1,1,2)");
        TForm4 reg;
        reg.show();
        // A lot used by a share stays.
        Data->ZQ20->locateExact("tKod", "9");
        click(reg, "Button3");
        QCOMPARE(
            fx->messages.texts(),
            QStringList{"A helyrajzi szám már szerepel a tulajdoni hányad nyilvántartásban !"});
        // The used-lot message comes as a question box, not as an error or information.
        QCOMPARE(fx->messages.shown[0].kind, Message::Kind::Confirm);
        // An unused lot goes at once, without a question.
        fx->messages.clear();
        Data->ZQ20->locateExact("tKod", "10");
        click(reg, "Button3");
        // An unused lot is deleted with only an information message, and the shared query is
        // re-read to two rows.
        QCOMPARE(fx->messages.texts(), QStringList{"Az helyrajzi sor törlölve!"});
        QCOMPARE(adminValue("SELECT COUNT(*) FROM hrsz WHERE tKod=10"), QStringLiteral("0"));
        QCOMPARE(Data->ZQ20->recordCount(), 2);
        // The last lot stays.
        adminExec("DELETE FROM hrsz WHERE tKod <> 2");
        Data->ZQ20->refresh();
        fx->messages.clear();
        click(reg, "Button3");
        QCOMPARE(fx->messages.texts(), QStringList{"Egy sornak maradni kell, nem törölhető ki."});
        QCOMPARE(adminValue("SELECT COUNT(*) FROM hrsz"), QStringLiteral("1"));
    }

    void changeOfUsedLotWarnsThenOpens() {
        threeLots();
        // Lot 9 is used by a share. Changing it shows the question, then the entry dialog opens on
        // code 9 in Edit2.
        adminExec("INSERT INTO hanyad (hKod,hHRSZkod,hNEVkod,hHanyada,hHanyad) VALUES (1,9,1,1,2)");
        ModalScript script;
        script.then([](QDialog& reg) {
            Data->ZQ20->locateExact("tKod", "9");
            click(reg, "Button2");
        });
        script.then([](QDialog& d) { QCOMPARE(d.findChild<QLineEdit*>("Edit2")->text(), "9"); });
        TForm4 reg;
        ui::showModal(reg);
        // The windows appear in this order: register, then entry dialog.
        QCOMPARE(script.shownWindows, (QStringList{"TForm4", "TForm5"}));
        QCOMPARE(fx->messages.texts(),
                 QStringList{"A helyrajzi szám már használatban van ! Javitja ?"});
    }

    // Sortable titles give the list caption and the first code after sorting. Kód puts 2 < 9 < 10
    // first. HRSZ and Település both start with code 2 ('0112', Ispánk). HA starts with code 10,
    // whose 3.2104 is the smallest. ID starts with code 9, the first row inserted. The remaining
    // titles have empty expectations and must not sort.
    void titleSort_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("firstCode");
        QTest::newRow("Kód") << "Kód"
                             << "A lista, \"Sorszám\" szerint"
                             << "2";
        QTest::newRow("HRSZ") << "HRSZ"
                              << "A lista, \"HRSZ\" szerint"
                              << "2";
        QTest::newRow("Település") << "Település"
                                   << "A lista, \"Helységnév\" szerint"
                                   << "2";
        QTest::newRow("HA") << "HA"
                            << "A lista, \"ha,m2\" szerint"
                            << "10";
        QTest::newRow("ID") << "ID"
                            << "A lista, \"ID\" szerint"
                            << "9";
        for (const char* t : {"AK", "Hányad", "Fekvés", "Megjegyzes", "Müv.ág", "Min.o."})
            QTest::newRow(t) << t << ""
                             << "";
    }
    // The query is moved to its last row first, so a title that does not sort is seen leaving the
    // row at index 2.
    void titleSort() {
        QFETCH(QString, title);
        QFETCH(QString, caption);
        QFETCH(QString, firstCode);
        threeLots();
        TForm4 reg;
        reg.show();
        auto* grid = reg.findChild<app::DbGrid*>("DBGrid1");
        Data->ZQ20->last();
        const QString before = reg.findChild<QLabel*>("Label18")->text();
        int column = -1;
        // The title must exist in the grid; if a title appears twice, the loop keeps the last
        // column with it.
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->columnTitle(c) == title)
                column = c;
        QVERIFY(column >= 0);
        clickColumnTitle(*grid, title);
        if (caption.isEmpty()) {
            QCOMPARE(reg.findChild<QLabel*>("Label18")->text(), before);
            QCOMPARE(Data->ZQ20->currentRow(), 2);
            return;
        }
        QCOMPARE(reg.findChild<QLabel*>("Label18")->text(), caption);
        QCOMPARE(currentLot("tKod"), firstCode);
        // "Keres" puts the list back in lot-number order.
        click(reg, "Button6");
        QCOMPARE(reg.findChild<QLabel*>("Label18")->text(),
                 QStringLiteral("A lista, \"HRSZ\" szerint"));
        QCOMPARE(currentLot(), QStringLiteral("0112"));
    }

    // Each key searches by the text before it; "Keres" by the whole text.
    void prefixSearchOneKeyBehind() {
        // Lot numbers 0100, 1, 12 and 123 sort as text in that order, so each prefix lands on a
        // different row.
        adminExec(QStringLiteral(
            "INSERT INTO hrsz (tKod,tHRSZ,tTelepules,tHA,tAK,tHanyad,tBERLOkod,tMuvag) VALUES "
            "(1,'0100','A',1,1,1,1,'r'),(2,'1','A',1,1,1,1,'r'),(3,'12','A',1,1,1,1,'r'),"
            "(4,'123','A',1,1,1,1,'r')"));
        TForm4 reg;
        reg.show();
        auto* edit = reg.findChild<QLineEdit*>("Edit1");
        edit->setFocus();
        // Starting on the last row shows that each key moves the query.
        Data->ZQ20->last();
        // The first key searches by the empty text before it, so the first row, '0100', is found.
        QTest::keyClick(edit, Qt::Key_1);
        QCOMPARE(currentLot(), QStringLiteral("0100")); // searched by ""
        // The second key searches by "1", which is '1', although the edit already shows "12".
        QTest::keyClick(edit, Qt::Key_2);
        QCOMPARE(currentLot(), QStringLiteral("1")); // searched by "1"
        QCOMPARE(edit->text(), QStringLiteral("12"));
        click(reg, "Button6");
        // Button6 searches by the whole "12" and finds '12' before '123'.
        QCOMPARE(currentLot(), QStringLiteral("12"));
        // No match keeps the list on its first row after the re-read.
        edit->setText(QStringLiteral("9"));
        click(reg, "Button6");
        QCOMPARE(currentLot(), QStringLiteral("0100"));
    }

    // "Kiválaszt", "Mégsem" and the close box all hand back the highlighted lot.
    void pickerHandsBackHighlightedLot_data() {
        // Each row names the button that closes the picker; an empty name closes it through the
        // close box.
        QTest::addColumn<QString>("how");
        QTest::newRow("Kiválaszt") << "Button7";
        QTest::newRow("Mégsem") << "Button5";
        QTest::newRow("close box") << "";
    }
    void pickerHandsBackHighlightedLot() {
        QFETCH(QString, how);
        threeLots();
        ModalScript script;
        script.then([how](QDialog& reg) {
            auto* grid = reg.findChild<app::DbGrid*>("DBGrid1");
            // Row 1 in lot-number order is '012/3'; the shared query must still stand there after
            // the window closes.
            grid->selectRow(1); // the operator highlights the second lot
            if (how.isEmpty())
                reg.close();
            else
                click(reg, how.toLatin1().constData());
            QVERIFY(!reg.isVisible());
        });
        TForm4 reg;
        ui::showModal(reg);
        QCOMPARE(currentLot(), QStringLiteral("012/3"));
    }

    // Enter moves on in tab order, Shift+Enter back with wrap-around, Enter on a button presses it.
    void enterKeyInEntryDialog() {
        // Enter in Edit9 moves focus to Button1. Shift+Enter on that button presses it, so the lot
        // is saved. The dialog may be hidden or only accepted by then; either passes.
        threeLots();
        g_entry_caption = QStringLiteral("Új HRSZ");
        TForm5 d;
        d.show();
        QApplication::setActiveWindow(&d);
        fillLot(d, QStringLiteral("5/5"));
        auto* remark = d.findChild<QLineEdit*>("Edit9");
        auto* ok = d.findChild<QPushButton*>("Button1");
        remark->setFocus();
        QTest::keyClick(remark, Qt::Key_Return);
        QCOMPARE(d.focusWidget(), ok);
        QTest::keyClick(ok, Qt::Key_Return, Qt::ShiftModifier);
        QVERIFY(d.isVisible() == false || d.result() == QDialog::Accepted);
        QCOMPARE(adminValue("SELECT COUNT(*) FROM hrsz WHERE tHRSZ='5/5'"), QStringLiteral("1"));

        // In a second dialog, Shift+Enter on the first field wraps to the last widget in tab
        // order, Button2. Enter on Edit4 moves on to Edit5.
        TForm5 e;
        e.show();
        QApplication::setActiveWindow(&e);
        auto* first = e.findChild<QLineEdit*>("Edit3");
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(e.focusWidget(), e.findChild<QPushButton*>("Button2")); // wrapped to the last
        auto* settlement = e.findChild<QLineEdit*>("Edit4");
        settlement->setFocus();
        QTest::keyClick(settlement, Qt::Key_Return);
        QCOMPARE(e.focusWidget(), e.findChild<QLineEdit*>("Edit5"));
    }

    // Enter in the search edit moves the focus on and still reaches the edit: it searches by
    // the whole text.
    void enterInSearchEditReachesIt() {
        // The text is set without key presses, and the query stands on its first row. Only Enter
        // can move it to '045/1': Enter moves focus to Button6 and still searches by "045".
        threeLots();
        TForm4 reg;
        reg.show();
        QApplication::setActiveWindow(&reg);
        auto* edit = reg.findChild<QLineEdit*>("Edit1");
        edit->setFocus();
        edit->setText(QStringLiteral("045"));
        Data->ZQ20->first();
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(reg.focusWidget(), reg.findChild<QPushButton*>("Button6"));
        QCOMPARE(currentLot(), QStringLiteral("045/1"));
    }

    // A code matches whole: "1" does not find "12".
    void positionByCodeIsExact() {
        // Codes 12, 21 and 1 sit on lot numbers A, B and C. Ordered by lot number, A is the first
        // row.
        adminExec(QStringLiteral(
            "INSERT INTO hrsz (tKod,tHRSZ,tTelepules,tHA,tAK,tHanyad,tBERLOkod,tMuvag) VALUES "
            "(12,'A','A',1,1,1,1,'r'),(21,'B','A',1,1,1,1,'r'),(1,'C','A',1,1,1,1,'r')"));
        app::reopen(*Data->ZQ20, {"SELECT * FROM hrsz", "ORDER BY tHRSZ"});
        // "1" must match code 1 (lot C) whole, not 12 or 21 by prefix.
        QVERIFY(app::positionByCode(*Data->ZQ20, "tKod", "1"));
        QCOMPARE(currentLot(), QStringLiteral("C"));
        // No code is exactly 2, so the call returns false and the query ends on its first row, A,
        // not on C where it stood.
        QVERIFY(!app::positionByCode(*Data->ZQ20, "tKod", "2"));
        QCOMPARE(currentLot(), QStringLiteral("A"));
    }

    // A template that cannot be opened stops the print: the standard error box, no preview.
    void missingTemplateStopsPrint() {
        // Working in an empty temporary directory, the template Lista2.frf cannot be opened. The
        // old directory is restored after the register closes.
        threeLots();
        QTemporaryDir empty;
        const QString here = QDir::currentPath();
        QDir::setCurrent(empty.path());
        ModalScript script;
        script.then([](QDialog& reg) { click(reg, "Button4"); });
        TForm4 reg;
        ui::showModal(reg);
        QDir::setCurrent(here);
        // Only the register is shown, with one error message naming the template, and no preview.
        QCOMPARE(script.shownWindows, QStringList{"TForm4"});
        QCOMPARE(fx->messages.shown.size(), size_t(1));
        QCOMPARE(fx->messages.shown[0].kind, Message::Kind::Error);
        QVERIFY(fx->messages.shown[0].text.contains("Lista2.frf"));
    }

    void keyFilters() {
        g_entry_caption = QStringLiteral("Új HRSZ");
        TForm5 d;
        d.show();
        auto* area = d.findChild<QLineEdit*>("Edit6");
        area->setFocus();
        // Letters and the point are dropped on the way in; digits and the comma stay, giving
        // "12,5".
        QTest::keyClicks(area, QStringLiteral("1a2.,5"));
        QCOMPARE(area->text(), QStringLiteral("12,5"));
        area->clear();
        area->insert(QStringLiteral("12a")); // a paste loses the characters typing would
        QCOMPARE(area->text(), QStringLiteral("12"));
    }

    // "Nyomtat" previews every lot; the PDF saved from the preview carries the house style.
    void printPreviewsEveryLot() {
        // The preview is asked to save into a temporary PDF file instead of asking for a name.
        // pdftotext then turns the PDF into text for the checks.
        threeLots();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("lista2.pdf"));
        ModalScript script;
        script.then([](QDialog& reg) { click(reg, "Button4"); });
        script.then([&](QDialog& preview) {
            auto* dialog = qobject_cast<report::PreviewDialog*>(&preview);
            QVERIFY(dialog);
            dialog->setPdfFileNameAsker([&](QWidget*) { return pdf; });
            click(preview, "pdfButton");
        });
        TForm4 reg;
        ui::showModal(reg);
        QVERIFY2(fx->messages.shown.empty(), qPrintable(fx->messages.texts().join('|')));
        QCOMPARE(script.shownWindows, (QStringList{"TForm4", "report::PreviewDialog"}));
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // Fails if pdftotext cannot be started or does not finish.
        QVERIFY(text.waitForFinished());
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        // "3 db" is the count of lots and "23,4604" is the sum of the three areas, written with a
        // comma.
        for (const char* expected :
             {"Haszonbérleti szerzödés", "Őrségi Vadásztársaság", "Adószáma: 18881234-1-18",
              "1.lap", "Készült:", "Őriszentpéter", "Szalafő", "045/1", "3 db", "23,4604"})
            QVERIFY2(out.contains(QString::fromUtf8(expected)), expected);
        // Ordered by settlement: Ispánk, Őriszentpéter, Szalafő (the header names the lessee's
        // town Őriszentpéter too, so the lot's line is its last mention).
        QVERIFY(out.indexOf("Ispánk") < out.lastIndexOf("Őriszentpéter"));
        QVERIFY(out.lastIndexOf("Őriszentpéter") < out.indexOf("Szalafő"));
    }
};

TAVRELO_TEST_MAIN(TestLots)
#include "test_lots.moc"

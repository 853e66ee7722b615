// The owner register and owner entry dialog, driven as the operator drives them.
#include "RegisterFixture.h"

#include "ListBehaviours.h"
#include "Unit6.h"
#include "Unit7.h"

#include "report/PreviewDialog.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/TestMain.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace windowtest;
using testsupport::adminExec;
using testsupport::adminValue;

namespace {

// Names chosen so Hungarian order differs from plain letter order: Ö/Ő after O, Ü/Ű after U.
void owners() {
    // Six owners with codes 1, 2, 9, 10, 11 and 12, so a new owner expects 13. The names begin
    // with Ű, Ő, O, Ü, U and P, and every row carries lessee code 1.
    adminExec(QStringLiteral(
        "INSERT INTO tulaj (jKod,jNeve,jSzul,jAnyja,jIrszam,jHelyseg,jUtca,jAdoazon,jMegjegyzes,"
        "jBERLOkod) VALUES "
        "(1,'Űrös Ádám','1950','Nagy Mária','9941','Őriszentpéter','Fő út 3.','8312345678','',1),"
        "(2,'Őri Ödön','1962','Szabó Éva','9942','Szalafő','Templom u. 1.','8323456789','',1),"
        "(9,'Oláh Péter','1971','Kiss Anna','9941','Ispánk','Kossuth u. 8.','8334567890','',1),"
        "(10,'Üveges Ilona','1980','Tóth Ida','9943','Kondorfa','Rét u. 2.','8345678901','',1),"
        "(11,'Uri Béla','1944','Vass Ágnes','9944','Bajánsenye','Dózsa u. 5.','8356789012','',1),"
        "(12,'Pál Zoltán','1958','Horváth Éva','9945','Velemér','Fő u. 9.','8367890123','',1)"));
}

// Reads a field of the shared query Data->ZQ30 at its current row, as text; the owner register and
// these tests move that same query.
QString currentOwner(const char* field = "jNeve") {
    return Data->ZQ30->fieldByName(QString::fromLatin1(field)).asString();
}

// Walks the shared query from the first row to the end, so its current row is moved; the names
// come back in the list's order.
QStringList listedNames() {
    QStringList names;
    for (Data->ZQ30->first(); !Data->ZQ30->eof(); Data->ZQ30->next())
        names << currentOwner();
    return names;
}

} // namespace

// One fixture serves the whole test case; init resets it, and messages are collected in
// fx->messages.
class TestOwners : public QObject {
    Q_OBJECT
    std::unique_ptr<RegisterFixture> fx;

private slots:
    void initTestCase() { fx = std::make_unique<RegisterFixture>(QStringLiteral("t_owners")); }
    void cleanupTestCase() { fx.reset(); }
    void init() { fx->reset(); }

    // Ő sorts after O but before P. Ű and Ü both sort after U, and the letter after them decides
    // between them: r before v.
    void namesSortInHungarianOrder() {
        owners();
        TForm7 reg;
        reg.show();
        // Ö and Ő are one letter after O, Ü and Ű one letter after U.
        QCOMPARE(listedNames(), (QStringList{"Oláh Péter", "Őri Ödön", "Pál Zoltán", "Uri Béla",
                                             "Űrös Ádám", "Üveges Ilona"}));
    }

    // After a new owner the list stands on its first owner in name order, whatever the order was.
    void newOwnerTakesHighestCodePlusOne() {
        owners();
        ModalScript script;
        // click on Button1 runs the entry dialog modally, so the checks after it run only once the
        // new owner is saved, even though the list was sorted by code before.
        script.then([](QDialog& reg) {
            clickColumnTitle(*reg.findChild<app::DbGrid*>("DBGrid1"), "Kód");
            click(reg, "Button1");
            QCOMPARE(currentOwner(), QStringLiteral("Oláh Péter"));
            QCOMPARE(reg.findChild<QLabel*>("Label18")->text(),
                     QStringLiteral("A lista, \"Név\" szerint"));
        });
        script.then([](QDialog& d) {
            typeInto(d, "Edit3", QStringLiteral("Zágonyi Őrs"));
            click(d, "Button1");
            QCOMPARE(d.result(), int(QDialog::Accepted));
        });
        TForm7 reg;
        ui::showModal(reg);
        QVERIFY(script.finished());
        // 13 is the highest code, 12, plus one; the lessee code is 1 as for every new owner.
        QCOMPARE(adminValue("SELECT jKod FROM tulaj WHERE jNeve='Zágonyi Őrs'"),
                 QStringLiteral("13"));
        QCOMPARE(adminValue("SELECT jBERLOkod FROM tulaj WHERE jNeve='Zágonyi Őrs'"),
                 QStringLiteral("1"));
        // Every other field may stay empty: stored as empty text.
        QCOMPARE(adminValue("SELECT jSzul FROM tulaj WHERE jNeve='Zágonyi Őrs'"),
                 QStringLiteral(""));
        QVERIFY(fx->messages.shown.empty());
    }

    void firstOwnerOfEmptyTableGetsCodeOne() {
        g_entry_caption = QStringLiteral("Új Név");
        TForm6 d;
        d.show();
        typeInto(d, "Edit3", QStringLiteral("Első Ernő"));
        click(d, "Button1");
        QCOMPARE(adminValue("SELECT jKod FROM tulaj"), QStringLiteral("1"));
        // Saving sets the global list order to name order.
        QCOMPARE(g_list_order, QStringLiteral("A lista, \"Név\" szerint"));
    }

    // A change keeps identifier, code and lessee code; the list then stands on the changed owner.
    void changeKeepsIdentity() {
        owners();
        // A lessee code of 3 shows that a change keeps it rather than setting it as a new owner
        // gets.
        adminExec("UPDATE tulaj SET jBERLOkod = 3 WHERE jKod = 10");
        const QString id = adminValue("SELECT IDj FROM tulaj WHERE jKod=10");
        ModalScript script;
        script.then([](QDialog& reg) {
            Data->ZQ30->locateExact("jKod", "10");
            click(reg, "Button2");
            // Runs after the change dialog closes: the shared query stands on the changed owner
            // under its new name.
            QCOMPARE(currentOwner(), QStringLiteral("Ács Ilona"));
        });
        script.then([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Tulajdonos módositás"));
            // The dialog opens with the stored birth year; it is then emptied and stored as empty
            // text.
            QCOMPARE(d.findChild<QLineEdit*>("Edit4")->text(), QStringLiteral("1980"));
            typeInto(d, "Edit3", QStringLiteral("Ács Ilona"));
            typeInto(d, "Edit4", QString());
            click(d, "Button1");
        });
        TForm7 reg;
        ui::showModal(reg);
        QCOMPARE(adminValue("SELECT COUNT(*) FROM tulaj"), QStringLiteral("6"));
        QCOMPARE(adminValue("SELECT jNeve FROM tulaj WHERE IDj=" + id),
                 QStringLiteral("Ács Ilona"));
        QCOMPARE(adminValue("SELECT jKod FROM tulaj WHERE IDj=" + id), QStringLiteral("10"));
        QCOMPARE(adminValue("SELECT jBERLOkod FROM tulaj WHERE IDj=" + id), QStringLiteral("3"));
        QCOMPARE(adminValue("SELECT jSzul FROM tulaj WHERE IDj=" + id), QStringLiteral(""));
        // After the change, g_owner_key holds the changed owner's code.
        QCOMPARE(g_owner_key, QStringLiteral("10"));
    }

    // A row written by another tool with empty hidden numbers saves and keeps them NULL.
    void ownerWithNullHiddenFieldsSaves() {
        // Code, lessee code and most fields are NULL, and the name has a double inner space and a
        // trailing space.
        adminExec(QStringLiteral(
            "INSERT INTO tulaj (jKod,jNeve,jSzul,jAnyja,jIrszam,jHelyseg,jUtca,jAdoazon,"
            "jMegjegyzes,jBERLOkod) VALUES (NULL,'Kovács  Zsolt ',NULL,NULL,NULL,'Kétvölgy',"
            "NULL,NULL,NULL,NULL)"));
        ModalScript script;
        script.then([](QDialog& reg) {
            QVERIFY(Data->ZQ30->locateExact("jHelyseg", QStringLiteral("Kétvölgy")));
            click(reg, "Button2");
        });
        script.then([](QDialog& d) {
            // The name is shown exactly as stored, without trimming.
            QCOMPARE(d.findChild<QLineEdit*>("Edit3")->text(), QStringLiteral("Kovács  Zsolt "));
            typeInto(d, "Edit8", QStringLiteral("Fő út 1."));
            click(d, "Button1");
        });
        TForm7 reg;
        ui::showModal(reg);
        QVERIFY2(fx->messages.shown.empty(), qPrintable(fx->messages.texts().join('|')));
        // Only the street changed; code and lessee code are still NULL, and the name keeps its
        // spaces.
        QCOMPARE(testsupport::adminQuery("SELECT jKod, jBERLOkod, jUtca, jNeve FROM tulaj"),
                 (QList<QStringList>{{QString(), QString(), "Fő út 1.", "Kovács  Zsolt "}}));
    }

    void blankNameRefused() {
        g_entry_caption = QStringLiteral("Új Név");
        TForm6 d;
        d.show();
        // A name of spaces counts as empty. The refusal puts focus on the name field and writes no
        // row.
        typeInto(d, "Edit3", QStringLiteral("  "));
        typeInto(d, "Edit4", QStringLiteral("1960"));
        click(d, "Button1");
        QCOMPARE(fx->messages.texts(), QStringList{"Üres a név!"});
        QCOMPARE(d.focusWidget(), d.findChild<QLineEdit*>("Edit3"));
        QVERIFY(d.isVisible());
        QCOMPARE(adminValue("SELECT COUNT(*) FROM tulaj"), QStringLiteral("0"));
    }

    // Each row names an edit that takes digits only.
    void digitOnlyFields_data() {
        QTest::addColumn<QString>("edit");
        QTest::newRow("születés éve") << "Edit4";
        QTest::newRow("irányítószám") << "Edit6";
        QTest::newRow("adóazonosító") << "Edit9";
    }
    void digitOnlyFields() {
        QFETCH(QString, edit);
        g_entry_caption = QStringLiteral("Új Név");
        TForm6 d;
        d.show();
        auto* e = d.findChild<QLineEdit*>(edit);
        e->setFocus();
        // Only digits pass a key: "1a9,6.0x" leaves "1960".
        QTest::keyClicks(e, QStringLiteral("1a9,6.0x"));
        QCOMPARE(e->text(), QStringLiteral("1960"));
        e->clear();
        e->insert(QStringLiteral("12a")); // pasted text obeys the filter too
        QCOMPARE(e->text(), QStringLiteral("12"));
    }

    // Older data may hold a character the filter refuses: it stays as it is, and a refused key or
    // pasted character is dropped all the same.
    void keyFiltersKeepOldData_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("old");
        QTest::newRow("születés éve") << "Edit4"
                                      << "jSzul"
                                      << "1950.";
        QTest::newRow("irányítószám") << "Edit6"
                                      << "jIrszam"
                                      << "99-41";
        QTest::newRow("adóazonosító") << "Edit9"
                                      << "jAdoazon"
                                      << "83/1234";
    }
    void keyFiltersKeepOldData() {
        QFETCH(QString, edit);
        QFETCH(QString, field);
        QFETCH(QString, old);
        // The old value with a refused character goes straight into the given column, and the
        // query is reopened on it.
        adminExec(QStringLiteral("INSERT INTO tulaj (jKod,jNeve,jBERLOkod,%1) VALUES "
                                 "(1,'Régi Adat',1,'%2')")
                      .arg(field, old));
        app::reopen(*Data->ZQ30, {"SELECT * FROM tulaj", "ORDER BY jNeve"});
        g_entry_caption = QStringLiteral("Tulajdonos módositás");
        TForm6 d;
        // f_tulaj loads the only row into the change dialog, which must show the old value
        // unchanged.
        QVERIFY(d.f_tulaj());
        d.show();
        QApplication::setActiveWindow(&d);
        auto* e = d.findChild<QLineEdit*>(edit);
        QCOMPARE(e->text(), old);
        e->setFocus();
        e->end(false);
        // Of "ab7" only the 7 is appended at the end; the refused old character stays.
        QTest::keyClicks(e, QStringLiteral("ab7"));
        QCOMPARE(e->text(), old + "7");
        // A refused key over a selection leaves the selection and the text alone.
        e->setSelection(0, 2);
        QTest::keyClick(e, Qt::Key_X);
        QCOMPARE(e->text(), old + "7");
        QCOMPARE(e->selectedText(), old.left(2));
        // A paste keeps its accepted characters only, wherever it goes.
        e->end(false);
        // The pasted "x8.y9" keeps only 8 and 9, at the end and at the start. For "1950." the
        // field ends as "891950.789", which is stored.
        QGuiApplication::clipboard()->setText(QStringLiteral("x8.y9"));
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e->text(), old + "789");
        e->home(false);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e->text(), "89" + old + "789");
        click(d, "Button1");
        QVERIFY2(fx->messages.shown.empty(), qPrintable(fx->messages.texts().join('|')));
        QCOMPARE(adminValue("SELECT " + field + " FROM tulaj"), "89" + old + "789");
    }

    // A failed write keeps the dialog open with its input.
    void failedWriteKeepsDialogOpen() {
        owners();
        g_entry_caption = QStringLiteral("Új Név");
        TForm6 d;
        d.show();
        // ✓ passes the dialog's checks but the insert fails. The message must carry the insert
        // prefix and the character, the dialog stays open with its input, and the six rows stay.
        typeInto(d, "Edit3", QStringLiteral("Kovács ✓"));
        click(d, "Button1");
        QVERIFY(
            fx->messages.texts().value(0).startsWith("Hiba: Újban, INSERT-append a tulaj-ban "));
        QVERIFY(fx->messages.texts().value(0).contains("✓"));
        QVERIFY(d.isVisible());
        QCOMPARE(d.findChild<QLineEdit*>("Edit3")->text(), QStringLiteral("Kovács ✓"));
        QCOMPARE(adminValue("SELECT COUNT(*) FROM tulaj"), QStringLiteral("6"));
    }

    // Each fixture makes owner code 2 referenced from another table: as a share's hNEVkod, as a
    // payment's kNevKod, or on either side of a meghatalm row. The empty fixture leaves code 2
    // unused, so it is deleted.
    void deleteRules_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("message");
        QTest::newRow("share") << "INSERT INTO hanyad (hKod,hHRSZkod,hNEVkod,hHanyada,hHanyad) "
                                  "VALUES (1,1,2,1,2)"
                               << "A név már szerepel a tulajdoni hányad nyilvántartásban !";
        QTest::newRow("payment")
            << "INSERT INTO kifiz (kKod,kNevKod,kKiFt,kBizszam) VALUES (1,2,500,1)"
            << "A név már szerepel a kifizetések között !";
        QTest::newRow("agent") << "INSERT INTO meghatalm (mMzottKod,mMzoKod,mHkod) VALUES (2,9,1)"
                               << "A név már szerepel a meghatalmazások között !";
        QTest::newRow("principal")
            << "INSERT INTO meghatalm (mMzottKod,mMzoKod,mHkod) VALUES (9,2,1)"
            << "A név már szerepel a meghatalmazások között !";
        QTest::newRow("unused") << ""
                                << "A név törlölve!";
    }
    // A referenced owner stays with a question box and six rows. An unused one is deleted with an
    // information message, and the shared query drops to five rows.
    void deleteRules() {
        QFETCH(QString, fixture);
        QFETCH(QString, message);
        owners();
        if (!fixture.isEmpty())
            adminExec(fixture);
        TForm7 reg;
        reg.show();
        Data->ZQ30->locateExact("jKod", "2");
        click(reg, "Button3");
        QCOMPARE(fx->messages.texts(), QStringList{message});
        const bool deleted = fixture.isEmpty();
        QCOMPARE(adminValue("SELECT COUNT(*) FROM tulaj WHERE jKod=2"),
                 QString::number(deleted ? 0 : 1));
        QCOMPARE(fx->messages.shown[0].kind,
                 deleted ? Message::Kind::Information : Message::Kind::Confirm);
        QCOMPARE(Data->ZQ30->recordCount(), deleted ? 5 : 6);
    }

    void lastOwnerStays() {
        // With a single owner the delete is refused and the row stays.
        adminExec("INSERT INTO tulaj (jKod,jNeve,jBERLOkod) VALUES (1,'Egyedül Elek',1)");
        TForm7 reg;
        reg.show();
        click(reg, "Button3");
        QCOMPARE(fx->messages.texts(), QStringList{"Egy sornak maradni kell, nem törölhető ki."});
        QCOMPARE(adminValue("SELECT COUNT(*) FROM tulaj"), QStringLiteral("1"));
    }

    // As the share dialog's picker the list opens on the typed name beginning; later from the menu
    // on the owner of g_owner_key.
    void pickerOpensOnTypedBeginning() {
        owners();
        // g_owner_caller marks the register as a picker. The prefix "őR" must find the name
        // beginning with Ő whatever the case, and the edit shows the prefix as typed.
        g_owner_caller = QStringLiteral("Tulajdoni lapról");
        g_owner_prefix = QStringLiteral("őR");
        g_owner_key = QStringLiteral("11");
        ModalScript script;
        script.then([](QDialog& reg) {
            QCOMPARE(currentOwner(), QStringLiteral("Őri Ödön"));
            QCOMPARE(reg.findChild<QLineEdit*>("Edit1")->text(), QStringLiteral("őR"));
            Data->ZQ30->next(); // the operator moves on and takes the next owner
            // Moving on one row from there reaches the owner beginning with P, which Button5 hands
            // back.
            click(reg, "Button5");
        });
        script.then([](QDialog&) { QCOMPARE(currentOwner(), QStringLiteral("Uri Béla")); });
        {
            TForm7 picker;
            ui::showModal(picker);
        }
        QCOMPARE(currentOwner(), QStringLiteral("Pál Zoltán"));
        // The picker clears g_owner_caller, so the next opening is from the menu and stands on
        // code 11, the owner g_owner_key names.
        QVERIFY(g_owner_caller.isEmpty());
        TForm7 fromMenu;
        ui::showModal(fromMenu);
    }

    // Kód sorts code 1 first, Neve the O name first, and Helységnév the owner from Bajánsenye,
    // code 11, first. The remaining titles have empty expectations and must not sort.
    void titleSort_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("first");
        QTest::newRow("Kód") << "Kód"
                             << "A lista, \"Kód\" szerint"
                             << "Űrös Ádám";
        QTest::newRow("Neve") << "Neve"
                              << "A lista, \"Név\" szerint"
                              << "Oláh Péter";
        QTest::newRow("Helységnév") << "Helységnév"
                                    << "A lista, \"Település\" szerint"
                                    << "Uri Béla";
        for (const char* t :
             {"Szül. év", "Anyja", "Irányitószám", "Utca", "Adóazonositó", "ID", "Megjegyzes"})
            QTest::newRow(t) << t << ""
                             << "";
    }
    void titleSort() {
        QFETCH(QString, title);
        QFETCH(QString, caption);
        QFETCH(QString, first);
        owners();
        TForm7 reg;
        reg.show();
        // Starting on the last row, index 5, shows that a title that does not sort leaves the
        // query where it stood.
        Data->ZQ30->last();
        auto* label = reg.findChild<QLabel*>("Label18");
        const QString before = label->text();
        clickColumnTitle(*reg.findChild<app::DbGrid*>("DBGrid1"), title);
        if (caption.isEmpty()) {
            QCOMPARE(label->text(), before);
            QCOMPARE(Data->ZQ30->currentRow(), 5);
            return;
        }
        QCOMPARE(label->text(), caption);
        QCOMPARE(currentOwner(), first);
    }

    // Long names and addresses wrap inside their columns: the row grows and the next row starts
    // below it, so nothing runs into a neighbouring column or row.
    void longTextsWrapInTheirColumns() {
        owners();
        // The long name begins with A, so it sorts first, and the owner beginning with O follows
        // it on the printed page.
        const QString name =
            QStringLiteral("Abaházi-Nagy Borbála Erzsébet Katalin Mária Terézia Zsófia");
        const QString street =
            QStringLiteral("Szentgyörgyvölgyi Kossuth Lajos utca 112/B. III. emelet 4.");
        adminExec(QStringLiteral("INSERT INTO tulaj (jKod,jNeve,jSzul,jAnyja,jUtca,jBERLOkod) "
                                 "VALUES (20,'%1','1948',NULL,'%2',1)")
                      .arg(name, street));
        ModalScript script;
        script.then([](QDialog& reg) { click(reg, "Button4"); });
        script.then([&](QDialog& preview) {
            const report::PreparedPage& page =
                qobject_cast<report::PreviewDialog*>(&preview)->document().page(0);
            // Returns the first item on the page with exactly this text, or an empty item if none
            // has it.
            const auto item = [&page](const QString& text) {
                for (const report::PreparedItem& i : page.items)
                    if (i.text == text)
                        return i;
                return report::PreparedItem{};
            };
            const report::PreparedItem long1 = item(name);
            const report::PreparedItem long2 = item(street);
            const report::PreparedItem next = item(QStringLiteral("Oláh Péter"));
            QVERIFY(long1.wrap && long2.wrap);
            QVERIFY(long1.rect.height() > 5);
            // The next row must start below the bottom of both wrapped cells.
            QVERIFY2(next.rect.top() >= long1.rect.bottom() &&
                         next.rect.top() >= long2.rect.bottom(),
                     "the next row starts under the wrapped texts");
            preview.reject();
        });
        TForm7 reg;
        ui::showModal(reg);
        QVERIFY(script.finished());
    }

    void printIsLandscape() {
        owners();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("lista3.pdf"));
        ModalScript script;
        script.then([](QDialog& reg) { click(reg, "Button4"); });
        script.then([&](QDialog& preview) {
            qobject_cast<report::PreviewDialog*>(&preview)->setPdfFileNameAsker(
                [&](QWidget*) { return pdf; });
            click(preview, "pdfButton");
        });
        TForm7 reg;
        ui::showModal(reg);
        QVERIFY2(fx->messages.shown.empty(), qPrintable(fx->messages.texts().join('|')));
        QProcess info;
        // pdfinfo reports "Page size: W x H"; a width larger than the height means landscape.
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished());
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(out);
        QVERIFY2(size.hasMatch(), qPrintable(out));
        QVERIFY(size.captured(1).toDouble() > size.captured(2).toDouble());
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString body = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY(body.contains(QStringLiteral("Haszonbérleti szerzödés")));
        // The footer counts all six owners, and the print lists them in Hungarian name order, so O
        // comes before Ű.
        QVERIFY(body.contains(QStringLiteral("Tulajdonosok száma: 6 fő")));
        QVERIFY(body.indexOf(QStringLiteral("Oláh Péter")) <
                body.indexOf(QStringLiteral("Űrös Ádám")));
    }
};

TAVRELO_TEST_MAIN(TestOwners)
#include "test_owners.moc"

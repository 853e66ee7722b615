// The lessee window "Bérlö adatai", driven as the operator drives it: OK stores, Mégsem leaves
// nothing behind, and the stored name and address head the next printed list.
#include "RegisterFixture.h"

#include "DbWidgets.h"
#include "Unit10.h"
#include "Unit4.h"

#include "report/PreviewDialog.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/TestMain.h"

#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <ctime>

using namespace windowtest;
using testsupport::adminExec;
using testsupport::adminQuery;
using testsupport::adminValue;

namespace {

QLineEdit* edit(QWidget& w, int n) {
    return w.findChild<app::DbEdit*>(QStringLiteral("DBEdit%1").arg(n));
}

// Replaces a field's text key by key: selected, erased, typed.
void retype(QWidget& w, int n, const QString& text) {
    // Selecting everything and pressing Backspace empties the field the way a user would, and
    // typeKeys then sends each character as a key press, so the per-key filters of the number
    // fields apply; with an empty text the field is simply left blank.
    QLineEdit* e = edit(w, n);
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    typeKeys(e, text);
}

// Button1 is the OK button, as windowAtItsSize checks by its caption.
void clickOk(QWidget& w) {
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
}

// Reads every berlo row in this column order, so a test sees both the stored values and whether a
// second row appeared.
QList<QStringList> lessee() {
    return adminQuery(QStringLiteral(
        "SELECT bNev, bIrszam, bHelyseg, bUtca, bAdoszam, bDij, bAdo, bMegjegyzes FROM berlo"));
}

// Matches the row that init inserts; the fee, tax and remark columns are not given there, so they
// compare as QString().
const QList<QStringList> kFixtureLessee = {{"Őrségi Vadásztársaság", "9941", "Őriszentpéter",
                                            "Fő út 12.", "18881234-1-18", QString(), QString(),
                                            QString()}};

// The text of the lot list printed from the lot register, as a PDF saved from its preview. While
// the preview stands, the program must sit idle.
QString printedLotList() {
    // The directory and the PDF inside it are removed when the function returns, after pdftotext
    // has read the file.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("lista2.pdf"));
    // Stays -1 unless the preview step ran, so a preview that never opened is reported as a
    // failure too.
    double busyMs = -1;
    // The steps run in order: the first on the lot register dialog, which opens the preview with
    // Button4, and the second on that preview.
    ModalScript script;
    script.then([](QDialog& reg) { click(reg, "Button4"); });
    script.then([&](QDialog& preview) {
        auto* dialog = qobject_cast<report::PreviewDialog*>(&preview);
        QVERIFY(dialog);
        QTest::qWait(300); // settled
        // CPU time used during a 600 ms wait; the 120 ms limit below allows at most 20% of one
        // core, for example 90 ms passes and 150 ms fails.
        const std::clock_t before = std::clock();
        QTest::qWait(600);
        busyMs = 1000.0 * double(std::clock() - before) / CLOCKS_PER_SEC;
        // Supplies the file name in place of a save dialog, so pressing pdfButton writes straight
        // to the temporary path.
        dialog->setPdfFileNameAsker([&](QWidget*) { return pdf; });
        click(preview, "pdfButton");
    });
    TForm4 reg;
    ui::showModal(reg);
    // Returns the measurement as the text, so the caller's contains checks fail and print it.
    if (busyMs < 0 || busyMs > 120)
        return QStringLiteral("busy while the preview stood: %1 ms").arg(busyMs);
    QProcess text;
    // With "-" as the output, pdftotext writes the laid-out text to standard output, which is then
    // read back as UTF-8.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    text.waitForFinished();
    return QString::fromUtf8(text.readAllStandardOutput());
}

} // namespace

class TestLessee : public QObject {
    Q_OBJECT
    std::unique_ptr<RegisterFixture> fx;

private slots:
    // One fixture for the whole test case; init only resets it between test functions.
    void initTestCase() { fx = std::make_unique<RegisterFixture>(QStringLiteral("t_lessee")); }
    void cleanupTestCase() { fx.reset(); }
    void init() {
        fx->reset();
        // Each test starts from exactly one lessee row and one lot row, so the printed lot list
        // has a lot to show.
        adminExec(QStringLiteral(
            "DELETE FROM berlo; INSERT INTO berlo (bNev,bIrszam,bHelyseg,bUtca,bAdoszam) VALUES "
            "('Őrségi Vadásztársaság','9941','Őriszentpéter','Fő út 12.','18881234-1-18'); "
            "INSERT INTO hrsz (tKod,tHRSZ,tTelepules,tHA,tAK,tHanyad,tBERLOkod,tMuvag) VALUES "
            "(1,'012/3','Szalafő',2.5,4,12,1,'szántó')"));
    }

    // The window as the operator meets it on a 1280x1024 screen.
    void windowAtItsSize() {
        TForm10 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Bérlö adatai"));
        // Equal minimum and maximum sizes mean the operator cannot resize the window.
        QCOMPARE(w.size(), QSize(600, 307));
        QCOMPARE(w.minimumSize(), w.maximumSize());
        const QRect screen = w.screen()->availableGeometry();
        // The layout checks assume the 1280x1024 test screen; the window must be centred
        // horizontally within one pixel.
        QCOMPARE(screen.size(), QSize(1280, 1024));
        QVERIFY(qAbs(w.geometry().center().x() - screen.center().x()) <= 1);
        QStringList labels;
        for (int i = 1; i <= 11; ++i)
            labels << w.findChild<QLabel*>(QStringLiteral("Label%1").arg(i))->text();
        // The label texts are compared exactly as the window shows them, including their spelling
        // and spacing.
        QCOMPARE(labels, (QStringList{"ID:", "Név:", "Irányitószám:", "Helység", "Utca", "Adószám:",
                                      "Haszonb.dij", "Adó :", "Megjegyzés:", "Ft / ha", "%"}));
        auto* ok = w.findChild<QPushButton*>(QStringLiteral("Button1"));
        auto* cancel = w.findChild<QPushButton*>(QStringLiteral("Button2"));
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QCOMPARE(ok->toolTip(), QStringLiteral("Adatok letárolása"));
        QCOMPARE(cancel->text(), QStringLiteral("Mégsem"));
        // Side by side, OK first.
        QCOMPARE(ok->y(), cancel->y());
        QVERIFY(ok->x() < cancel->x());
        // The ID field shows the stored key and is read-only, so the operator cannot retarget the
        // row.
        QCOMPARE(edit(w, 1)->text(), adminValue("SELECT IDb FROM berlo"));
        QVERIFY(edit(w, 1)->isReadOnly());
        QCOMPARE(edit(w, 2)->text(), QStringLiteral("Őrségi Vadásztársaság"));
    }

    // Name and address changed and OK: stored, and the next print of the lot list heads with
    // them. Changed again and Mégsem: nothing stored, the print keeps the stored ones.
    void okStoresAndTheListHeadsWithIt() {
        ModalScript script;
        script.then([](QDialog& w) {
            // The double quote and backslash check that special characters are stored and printed
            // literally.
            retype(w, 2, QStringLiteral("Kőszegi \"Szarvas\" Vadásztársaság"));
            retype(w, 3, QStringLiteral("9730"));
            retype(w, 4, QStringLiteral("Kőszeg"));
            retype(w, 5, QStringLiteral("Várkör 1/A. \\ hátsó"));
            clickOk(w);
            QVERIFY(!w.isVisible());
            QCOMPARE(w.result(), int(QDialog::Accepted));
        });
        TForm10 w;
        ui::showModal(w);
        // A clean OK shows no message at all.
        QVERIFY(fx->messages.shown.empty());
        // The tax number stays as it was, because field 6 was not touched.
        QCOMPARE(lessee(), (QList<QStringList>{{"Kőszegi \"Szarvas\" Vadásztársaság", "9730",
                                                "Kőszeg", "Várkör 1/A. \\ hátsó", "18881234-1-18",
                                                QString(), QString(), QString()}}));
        const QString printed = printedLotList();
        QVERIFY2(printed.contains("Kőszegi \"Szarvas\" Vadásztársaság"), qPrintable(printed));
        // The address prints as postcode, town, then a comma and the street.
        QVERIFY2(printed.contains("9730 Kőszeg, Várkör 1/A. \\ hátsó"), qPrintable(printed));
        QVERIFY(printed.contains("Adószáma: 18881234-1-18"));

        ModalScript again;
        again.then([](QDialog& w) {
            // A second window opened after OK loads the stored name, not the seed.
            QCOMPARE(edit(w, 2)->text(), QStringLiteral("Kőszegi \"Szarvas\" Vadásztársaság"));
            retype(w, 2, QStringLiteral("Elvetett Név"));
            retype(w, 4, QStringLiteral("Sehol"));
            click(w, "Button2");
            QVERIFY(!w.isVisible());
        });
        TForm10 second;
        ui::showModal(second);
        // value(0) yields an empty string instead of crashing if the row is gone.
        QCOMPARE(lessee().value(0).value(0), QStringLiteral("Kőszegi \"Szarvas\" Vadásztársaság"));
        QCOMPARE(lessee().value(0).value(2), QStringLiteral("Kőszeg"));
        const QString reprinted = printedLotList();
        QVERIFY2(reprinted.contains("9730 Kőszeg, Várkör"), qPrintable(reprinted));
        QVERIFY(!reprinted.contains("Elvetett"));
        QVERIFY(!reprinted.contains("Sehol"));
    }

    // Leaving any way but OK stores nothing.
    void leavingWithoutOkStoresNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Mégsem") << "Mégsem";
        QTest::newRow("close box") << "close box";
        QTest::newRow("Esc") << "Esc";
    }
    void leavingWithoutOkStoresNothing() {
        QFETCH(QString, how);
        {
            TForm10 w;
            w.show();
            // The window must be active so that the Esc key press and close() reach it.
            QApplication::setActiveWindow(&w);
            retype(w, 2, QStringLiteral("Másik"));
            retype(w, 7, QStringLiteral("99"));
            if (how == "Mégsem")
                click(w, "Button2");
            else if (how == "close box")
                w.close();
            else
                QTest::keyClick(edit(w, 7), Qt::Key_Escape);
            QVERIFY(!w.isVisible());
        }
        QCOMPARE(lessee(), kFixtureLessee);
        // Leaving without OK must also take the shared data set out of edit mode and put the
        // seeded name back in its buffer.
        QVERIFY(!Data->ZTable4->editing());
        QCOMPARE(Data->ZTable4->fieldByName("bNev").asString(), "Őrségi Vadásztársaság");
    }

    // On a fresh database there is no lessee row: the fields are empty, and OK stores what was
    // typed as the one lessee row; later OKs change that row, never add a second.
    void freshDatabaseGetsTheOneRow() {
        adminExec(QStringLiteral("DELETE FROM berlo"));
        {
            TForm10 w;
            w.show();
            for (int i = 1; i <= 9; ++i)
                QVERIFY(edit(w, i)->text().isEmpty());
            clickOk(w); // nothing typed: nothing to store
        }
        // OK with every field empty adds no row.
        QCOMPARE(adminValue("SELECT COUNT(*) FROM berlo"), QStringLiteral("0"));
        {
            TForm10 w;
            w.show();
            retype(w, 2, QStringLiteral("Új Vadásztársaság"));
            // Field 6 is the tax number (bAdoszam); the postcode left empty is stored as NULL.
            retype(w, 6, QStringLiteral("1234"));
            clickOk(w);
            QVERIFY(!w.isVisible());
        }
        QCOMPARE(adminQuery("SELECT bNev, bAdoszam, bIrszam FROM berlo"),
                 (QList<QStringList>{{"Új Vadásztársaság", "1234", QString()}}));
        // Each later OK finds the stored row (ID no longer empty) and updates it, so the table
        // still holds one row, with the last name and the tax number kept.
        for (const char* name : {"Második", "Harmadik"}) {
            TForm10 w;
            w.show();
            QVERIFY(!edit(w, 1)->text().isEmpty());
            retype(w, 2, QString::fromUtf8(name));
            clickOk(w);
        }
        QCOMPARE(adminQuery("SELECT bNev, bAdoszam FROM berlo"),
                 (QList<QStringList>{{"Harmadik", "1234"}}));
    }

    // The fee and the tax take digits and the decimal comma only; an emptied one is NULL.
    void numberFieldsFilterAndBind() {
        {
            TForm10 w;
            w.show();
            // Letters and the dot are dropped as they are typed: "12a.5,5" becomes "125,5".
            retype(w, 7, QStringLiteral("12a.5,5"));
            retype(w, 8, QStringLiteral("2x7"));
            QCOMPARE(edit(w, 7)->text(), QStringLiteral("125,5"));
            QCOMPARE(edit(w, 8)->text(), QStringLiteral("27"));
            // Text fields keep any character.
            retype(w, 6, QStringLiteral("1a-2,3"));
            QCOMPARE(edit(w, 6)->text(), QStringLiteral("1a-2,3"));
            clickOk(w);
        }
        // The fee and the tax are stored with two decimals, 125,5 as 125.50, while the text field
        // keeps its letters and comma.
        QCOMPARE(adminQuery("SELECT bDij, bAdo, bAdoszam FROM berlo"),
                 (QList<QStringList>{{"125.50", "27.00", "1a-2,3"}}));
        {
            TForm10 w;
            w.show();
            // Reopened, the stored fee is shown with a decimal comma again.
            QCOMPARE(edit(w, 7)->text(), QStringLiteral("125,50"));
            retype(w, 8, QString());
            clickOk(w);
        }
        QCOMPARE(adminQuery("SELECT bDij, bAdo FROM berlo"),
                 (QList<QStringList>{{"125.50", QString()}}));
    }

    // A value its column refuses: a clear message, the window stays open with what was typed,
    // nothing is stored; mended, OK stores it. Once in the real box, closed with Esc.
    void refusedValueKeepsTheWindow_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("realBox");
        // "1,2,5" gets past the key filter, since it has only digits and commas, but is not a
        // number.
        QTest::newRow("two commas")
            << 7 << "1,2,5"
            << "A(z) „bDij” mező értéke hibás: '1,2,5' nem érvényes szám." << false;
        QTest::newRow("too big") << 8 << "12345"
                                 << "A(z) „bAdo” mező értéke kívül esik a megengedett tartományon."
                                 << true;
        // 101 characters, one more than the name column accepts.
        QTest::newRow("too long") << 2 << QString(101, QChar(u'Ő'))
                                  << "A(z) „bNev” mező értéke túl hosszú." << false;
    }
    void refusedValueKeepsTheWindow() {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        QFETCH(bool, realBox);
        // Every refusal shows the same first line followed by the reason for the column.
        const QString text = "Hiba: a sor nem tárolható a(z) berlo táblában.\n" + reason;
        TForm10 w;
        w.show();
        QApplication::setActiveWindow(&w);
        retype(w, 5, QStringLiteral("Új utca 1."));
        retype(w, field, typed);
        QString boxText;
        if (realBox) {
            // For this row, a real message box is shown instead of only being recorded.
            fx->messages.realBoxes = ui::standardMessages();
            // clickOk blocks while the box runs its own event loop, so this zero-delay timer fires
            // inside that loop, waits for the box, reads it and closes it with Esc.
            QTimer::singleShot(0, [&boxText] {
                QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                boxText = box->text();
                QTest::keyClick(box, Qt::Key_Escape);
            });
        }
        clickOk(w);
        // Switched back right away, so other rows and tests only record messages.
        fx->messages.realBoxes.reset();
        QCOMPARE(fx->messages.texts(), QStringList{text});
        QCOMPARE(fx->messages.shown[0].kind, Message::Kind::Information);
        if (realBox)
            QCOMPARE(boxText, text);
        QVERIFY(w.isVisible());
        QCOMPARE(edit(w, field)->text(), typed);
        QCOMPARE(edit(w, 5)->text(), QStringLiteral("Új utca 1."));
        QCOMPARE(lessee(), kFixtureLessee);
        // "12" is accepted by all three refused fields, so the same mending works for every row.
        retype(w, field, QStringLiteral("12"));
        clickOk(w);
        QVERIFY(!w.isVisible());
        // The street typed before the refusal is stored along with the mended value.
        QCOMPARE(lessee().value(0).value(3), QStringLiteral("Új utca 1."));
    }

    // Enter moves on to the next field, Shift+Enter back; Enter on OK presses it.
    void enterMovesTheFocus() {
        TForm10 w;
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        edit(w, 2)->setFocus();
        // Return on a field moves the focus to the next field, and Shift+Return moves it back.
        QTest::keyClick(edit(w, 2), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), edit(w, 3));
        QTest::keyClick(edit(w, 3), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), edit(w, 2));
        retype(w, 9, QStringLiteral("megjegyzés"));
        // From the last field, Return moves the focus to OK; Return on OK then accepts and stores.
        QTest::keyClick(edit(w, 9), Qt::Key_Return);
        auto* ok = w.findChild<QPushButton*>(QStringLiteral("Button1"));
        QCOMPARE(QApplication::focusWidget(), ok);
        QTest::keyClick(ok, Qt::Key_Return);
        QVERIFY(!w.isVisible());
        QCOMPARE(adminValue("SELECT bMegjegyzes FROM berlo"), QStringLiteral("megjegyzés"));
    }
};

TAVRELO_TEST_MAIN(TestLessee)

#include "test_lessee.moc"

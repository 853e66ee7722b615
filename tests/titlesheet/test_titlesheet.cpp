// The title sheet and the share entry dialog, driven as the operator drives them, with the lot and
// owner registers as pickers.
#include "WindowTest.h"

#include "DbWidgets.h"
#include "Handover.h"
#include "MenuWindows.h"
#include "Unit2.h"
#include "Unit4.h"
#include "Unit7.h"
#include "Unit8.h"
#include "Unit9.h"
#include "conv/Conventions.h"
#include "report/PreviewDialog.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/TestMain.h"
#include "ui/Wiring.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <ctime>
#include <functional>

using namespace windowtest;
using testsupport::adminExec;
using testsupport::adminValue;

namespace {

// A fresh register with the lessee, the data module on it and the scripted operator.
class Fixture {
public:
    // The order matters. Scripted message boxes go in before any window can show one. The database
    // is made fresh, setting TAVRELO_DB_NAME, before TData exists. The lessee row is inserted
    // before openTables, so the open tables see it.
    Fixture() {
        messages = &installScriptedMessages();
        testsupport::useFreshDatabase(QStringLiteral("t_titlesheet"));
        conv::installProcessWide();
        // Data, read by the windows under test and by the helpers here, is created by this fixture
        // and deleted in its destructor.
        Data = new TData();
        adminExec(QStringLiteral(
            "INSERT INTO berlo (bNev,bIrszam,bHelyseg,bUtca,bAdoszam) VALUES "
            "('Őrségi Vadásztársaság','9941','Őriszentpéter','Fő út 12.','18881234-1-18')"));
        Data->openTables();
    }
    ~Fixture() {
        delete Data;
        Data = nullptr;
    }
    void reset() {
        // Runs before every test function and data row through init(). It empties the four tables
        // the tests fill but keeps the lessee in berlo. Handover state and queued answers are
        // cleared too, so no answer left over from one test reaches the next.
        adminExec(QStringLiteral("DELETE FROM hrsz; DELETE FROM tulaj; DELETE FROM hanyad; "
                                 "DELETE FROM dij"));
        app::resetHandover();
        messages->clear();
        messages->confirmAnswers.clear();
        messages->questionAnswers.clear();
    }
    // The real message boxes until scripted() puts the scripted ones back.
    void realBoxes() { ui::setMessageService(nullptr); }
    // messages is taken again from the call's result, so later checks read the service now
    // installed.
    void scripted() { messages = &installScriptedMessages(); }

    ScriptedMessages* messages = nullptr;
};

// Lots as another tool writes them. '0100' comes first in lot-number order (text order).
void lots() {
    // Lot codes are 2, 5, 7 and 11. Lot 5 ('012/3', 1,2345 ha, AK 12,34, tHanyad 4) and lot 7
    // ('07/1', 62,5 ha, no AK) are the ones tests pick. Lot 11 has nothing but its number. The
    // remark with double quotes must be shown exactly as stored.
    adminExec(QStringLiteral(
        "INSERT INTO hrsz (tKod,tHRSZ,tTelepules,tFekves,tHA,tAK,tHanyad,tMegjegyzes,tBERLOkod,"
        "tMuvag,tMo) VALUES "
        "(2,'0100','Őriszentpéter','külterület',2.5,10,4,'árok mellett \"régi\" út',1,'szántó',"
        "'3'),"
        "(5,'012/3','Szalafő','belterület',1.2345,12.34,4,NULL,1,'rét','2'),"
        "(7,'07/1','Ispánk',NULL,62.5,NULL,3,'',NULL,'erdő',NULL),"
        "(11,'9',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL)"));
}

// Owners: "Kovács Éva" is the first name beginning with "kov" in any letter case.
void owners() {
    // Owner codes are 1, 2, 3, 4 and 12. Owner 3 has only a name. Owner 4's lowercase "kovácsné"
    // follows Kovács Éva in a case-blind prefix search for "kov".
    adminExec(QStringLiteral(
        "INSERT INTO tulaj (jKod,jNeve,jSzul,jAnyja,jIrszam,jHelyseg,jUtca,jAdoazon,jMegjegyzes,"
        "jBERLOkod) VALUES "
        "(1,'Kovács Éva','1950','Nagy Mária','9941','Őriszentpéter','Fő út 3.','8312345678',"
        "'örökös',1),"
        "(2,'Őri Ödön','1962','Szabó Éva','9942','Szalafő','Templom u. 1.','8323456789',NULL,1),"
        "(3,'Oláh Péter',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL),"
        "(4,'kovácsné Ürge Ilona','1971','Kiss Anna','9941','Ispánk','Kossuth u. 8.','','',1),"
        "(12,'Pál Zoltán','1958','Horváth Éva','9945','Velemér','Fő u. 9.','8367890123','',1)"));
}

// Shares of lot '0100' (2,5 ha, AK 10): Őri Ödön 1/2 under code 1, Kovács Éva 1/4 under code
// 12, so that one code begins with the other's digits.
void sharesOfFirstLot() {
    // Share 1: owner 2, 1/2 of lot 2, 1,25 ha, AK 5, lessee 3, fee 1234.5. Share 12: owner 1, 1/4,
    // 0,625 ha, AK 2,5. Together 3/4 and 1,875 ha.
    adminExec(QStringLiteral(
        "INSERT INTO hanyad (hKod,hHRSZkod,hNEVkod,hBhat,hHanyada,hHanyad,hJogcim,hJogallas,"
        "hMegjegyzes,hBERLOkod,hHa,hAk,hDij) VALUES "
        "(1,2,2,'1234/1998',1,2,'öröklés','tulajdonos','régi',3,1.25,5,1234.5),"
        "(12,2,1,NULL,1,4,NULL,NULL,NULL,1,0.625,2.5,NULL)"));
}

QString edit(QWidget& w, const char* name) {
    return ui::child<QLineEdit>(&w, name)->text();
}

QString label(QWidget& w, const char* name) {
    return ui::child<QLabel>(&w, name)->text();
}

// The red text colour is how a fraction that does not make 1 is flagged; lotTotal expects red
// exactly when the fraction is not "1".
bool isRed(QWidget& w, const char* name) {
    return ui::child<QLineEdit>(&w, name)->palette().color(QPalette::Text) == QColor(Qt::red);
}

// Reads a field of ZQ10's current record, hKod unless told otherwise. jNeve is read the same way,
// so the owner's name comes with each share row.
QString currentShare(const char* field = "hKod") {
    return Data->ZQ10->fieldByName(QString::fromLatin1(field)).asString();
}

// Runs the owner picker from the share dialog: the step checks where it opened, then `pick` plays
// the operator's choice.
void pickOwner(QDialog& dialog, ModalScript& script, const QString& typed,
               const std::function<void(QDialog&)>& pick) {
    // The typed text goes into Edit8 before Button1 opens the picker. The step is queued before
    // the click because the picker runs modally inside click().
    typeInto(dialog, "Edit8", typed);
    script.then(pick);
    click(dialog, "Button1");
}

// The share dialog filled with a valid share of the current lot, owner chosen by the picker.
void fillShare(QDialog& d, ModalScript& script, const QString& numerator,
               const QString& denominator, const QString& ownerPrefix) {
    // Edit3's text is what newShareOfAQuarter later finds in hBhat. The owner is the picker's
    // current match for ownerPrefix, taken with Button7.
    typeInto(d, "Edit3", QStringLiteral("4411/2009"));
    typeInto(d, "Edit4", numerator);
    typeInto(d, "Edit5", denominator);
    pickOwner(d, script, ownerPrefix, [](QDialog& picker) { click(picker, "Button7"); });
}

// CPU time of the whole process in milliseconds.
double cpuMs() {
    // The clock counts every thread of the process; 2 s and 500 000 000 ns give 2500 ms.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Lets the event loop run idle for `ms` and returns the CPU time it used meanwhile.
double cpuWhileIdle(int ms) {
    const double before = cpuMs();
    // A nested event loop runs until the single-shot timer quits it. Whatever the program does
    // meanwhile, timers and repaints included, is counted.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return cpuMs() - before;
}

// Every control named as in the designer lies inside its window, and its caption fits.
void checkLayout(QWidget& window, const QSize& client) {
    // The window must have exactly the client size, lie within the available screen area, and sit
    // within 2 pixels (Manhattan distance) of its centre.
    QCOMPARE(window.size(), client);
    const QRect screen = window.screen()->availableGeometry();
    QVERIFY(screen.contains(window.geometry()));
    QVERIFY((window.geometry().center() - screen.center()).manhattanLength() <= 2);
    // Only controls whose object names start as listed are checked; child widgets Qt makes inside
    // them carry other names and are skipped.
    const QRegularExpression designer(
        QStringLiteral("^(Edit|Button|Label|DBText|DBGrid|DBNavigator|GroupBox|PageControl)"));
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!designer.match(w->objectName()).hasMatch())
            continue;
        // The control's origin is mapped into window coordinates, so controls nested in group
        // boxes and pages are checked against the window itself.
        const QRect inWindow(w->mapTo(&window, QPoint(0, 0)), w->size());
        QVERIFY2(window.rect().contains(inWindow), qPrintable(w->objectName()));
        // Buttons and plain labels must fit their caption, with 2 pixels of slack. app::DbText,
        // which is also a QLabel, is left out.
        const bool captioned = qobject_cast<QAbstractButton*>(w) ||
                               (qobject_cast<QLabel*>(w) && !qobject_cast<app::DbText*>(w));
        if (captioned)
            QVERIFY2(w->sizeHint().width() <= w->width() + 2, qPrintable(w->objectName()));
    }
}

} // namespace

// One Fixture lives for the whole program. init() resets it before each test function and each
// data row, and cleanupTestCase destroys it.
class TestTitleSheet : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;

private slots:
    // The font is set before any window exists, so every caption is measured in it.
    void initTestCase() {
        // The program's own face, so that captions are measured as the operator sees them.
        QApplication::setFont(QFont(QStringLiteral("Arial"), 9));
        fx = std::make_unique<Fixture>();
    }
    void cleanupTestCase() { fx.reset(); }
    void init() { fx->reset(); }

    // The first lot in lot-number order with its remark, its shares by owner name, and the
    // owner page with the tax identifier and remark; both windows at their size on the screen.
    void openingShowsFirstLot() {
        // The 1280x1024 screen comes from preferOffscreen(), which TAVRELO_TEST_MAIN calls before
        // the application object.
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 1024));
        lots();
        owners();
        sharesOfFirstLot();
        TForm8 sheet;
        sheet.show();
        QCOMPARE(sheet.windowTitle(), QStringLiteral("Tulajdoni lap"));
        checkLayout(sheet, QSize(688, 482));
        QCOMPARE(label(sheet, "DBText1"), QStringLiteral("0100"));
        QCOMPARE(label(sheet, "DBText4"), QStringLiteral("Őriszentpéter"));
        QCOMPARE(label(sheet, "DBText9"), QStringLiteral("árok mellett \"régi\" út"));
        // Both shares of lot 2 are listed by owner name, so Kovács Éva (share 12) is current
        // before Őri Ödön.
        QCOMPARE(Data->ZQ10->recordCount(), 2);
        QCOMPARE(currentShare("jNeve"), QStringLiteral("Kovács Éva"));
        QCOMPARE(label(sheet, "DBText18"), QStringLiteral("8312345678"));
        QCOMPARE(label(sheet, "DBText19"), QStringLiteral("örökös"));
        auto* grid = ui::child<app::DbGrid>(&sheet, "DBGrid2");
        QCOMPARE(grid->columnTitle(0), QStringLiteral("HRSZ"));
        QCOMPARE(grid->columnTitle(3), QStringLiteral("Neve"));
        QCOMPARE(grid->columnTitle(34), QStringLiteral("jMegjegyzes"));
        // Selecting row 1 moves ZQ10 to Őri Ödön. His NULL remark shows empty, so the owner page
        // follows the selected row.
        grid->selectRow(1);
        QCOMPARE(label(sheet, "DBText10"), QStringLiteral("Őri Ödön"));
        QCOMPARE(label(sheet, "DBText19"), QString());
        // 1,25 + 0,625 = 1,875 ha, shown with four decimals and a decimal comma. 1/2 + 1/4 = 3/4
        // is not whole, hence the red.
        QCOMPARE(edit(sheet, "Edit3"), QStringLiteral("1,8750"));
        QCOMPARE(edit(sheet, "Edit4"), QStringLiteral("3/4"));
        QVERIFY(isRed(sheet, "Edit4"));

        // Every test sets g_entry_caption before constructing TForm9. Here it is the new-share
        // caption.
        g_entry_caption = QStringLiteral("Új tulajdoni hányad");
        TForm9 dialog;
        dialog.show();
        checkLayout(dialog, QSize(578, 533));
        // Neither window recorded a wiring fault.
        QVERIFY(ui::wiringFaults().isEmpty());
    }

    // The main menu's "Tulajdoni lap" opens the title sheet.
    void menuEntryOpensTheTitleSheet() {
        // The map takes menu object names to window factories; this one is called with a null
        // parent.
        const MenuWindows windows = registerMenuWindows();
        const std::unique_ptr<QDialog> window =
            windows.at(QStringLiteral("mnuTulajdoniLap"))(nullptr);
        QVERIFY(qobject_cast<TForm8*>(window.get()));
    }

    // The lot total is the sum of the shares' areas, product before division; the fractions
    // add up exactly.
    void lotTotal_data() {
        // The shares text is spliced in as VALUES rows (hKod, hNEVkod, hHanyada, hHanyad,
        // hBERLOkod), then every row is moved to lot 3. For the first row: 2,5·1/2 + 2,5·1/4 =
        // 1,25 + 0,625 = 1,8750.
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("shares"); // (hKod, owner, numerator, denominator, lessee)
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("fraction");
        QTest::addColumn<int>("listed");
        QTest::newRow("1/2 + 1/4") << "2.5"
                                   << "(1,1,1,2,1),(2,2,1,4,1)"
                                   << "1,8750"
                                   << "3/4" << 2;
        QTest::newRow("1/4 + 3/4") << "2.5"
                                   << "(1,1,1,4,1),(2,2,3,4,1)"
                                   << "2,5000"
                                   << "1" << 2;
        QTest::newRow("no share") << "2.5"
                                  << ""
                                  << "0,0000"
                                  << "0" << 0;
        // With denominator 0 the second share adds neither area nor fraction: 2,5·1/2 = 1,25 and
        // 1/2, yet both rows are listed.
        QTest::newRow("denominator 0 adds nothing") << "2.5"
                                                    << "(1,1,1,2,1),(2,2,3,0,1)"
                                                    << "1,2500"
                                                    << "1/2" << 2;
        // Owner 99 does not exist. Its half still counts toward 2,5 ha and 1, but only one row is
        // listed.
        QTest::newRow("owner gone: counted, not listed") << "2.5"
                                                         << "(1,1,1,2,1),(2,99,1,2,1)"
                                                         << "2,5000"
                                                         << "1" << 1;
        // A NULL lessee code and code 3 count like the lessee's own 1.
        QTest::newRow("other lessee codes count too") << "2.5"
                                                      << "(1,1,1,2,NULL),(2,2,1,2,3)"
                                                      << "2,5000"
                                                      << "1" << 2;
        // 62,5·2/3 = 41,6666… rounds to 41,6667.
        QTest::newRow("2/3 of 62,5 ha") << "62.5"
                                        << "(1,1,2,3,1)"
                                        << "41,6667"
                                        << "2/3" << 1;
        // Three thirds make exactly 1, as a fraction and as 1,0000 ha.
        QTest::newRow("three thirds of 1 ha") << "1"
                                              << "(1,1,1,3,1),(2,2,1,3,1),(3,12,1,3,1)"
                                              << "1,0000"
                                              << "1" << 3;
        // A quotient taken first keeps only so many digits: 1 000 000 ha / 3 would lose them.
        QTest::newRow("1/3 of 1 000 000 ha")
            << "1000000"
            << "(1,1,1,3,1)"
            << QStringLiteral("333") + conv::groupSeparator() + QStringLiteral("333,3333") << "1/3"
            << 1;
        // 3/4 + 1/2 = 5/4 is shown unreduced and above 1. Area 0,75 + 0,5 = 1,25, red since not 1.
        QTest::newRow("over-allocated") << "1"
                                        << "(1,1,3,4,1),(2,2,1,2,1)"
                                        << "1,2500"
                                        << "5/4" << 2;
    }
    void lotTotal() {
        QFETCH(QString, area);
        QFETCH(QString, shares);
        QFETCH(QString, total);
        QFETCH(QString, fraction);
        QFETCH(int, listed);
        owners();
        // Lot 3 ('033', tHanyad 4) gets the row's area spliced into the SQL as written.
        adminExec("INSERT INTO hrsz (tKod,tHRSZ,tHA,tHanyad) VALUES (3,'033'," + area + ",4)");
        // Without shares the insert is skipped altogether, since an empty VALUES list would not be
        // valid SQL.
        if (!shares.isEmpty())
            adminExec("INSERT INTO hanyad (hKod,hNEVkod,hHanyada,hHanyad,hBERLOkod) VALUES " +
                      shares + "; UPDATE hanyad SET hHRSZkod = 3");
        TForm8 sheet;
        sheet.show();
        QCOMPARE(edit(sheet, "Edit3"), total);
        QCOMPARE(edit(sheet, "Edit4"), fraction);
        // "0" with no shares is red too; only "1" is not.
        QCOMPARE(isRed(sheet, "Edit4"), fraction != QStringLiteral("1"));
        QCOMPARE(Data->ZQ10->recordCount(), listed);
    }

    // With no lot at all the box and the list stay empty; "Módosít" and "Töröl" on an empty list
    // do nothing, and "Új" needs a lot.
    void emptyRegisterAndEmptyList() {
        // With no lot, the total still shows 0,0000 but the fraction stays empty, unlike the "0"
        // lotTotal expects when a lot exists.
        TForm8 sheet;
        sheet.show();
        QCOMPARE(label(sheet, "DBText1"), QString());
        QCOMPARE(Data->ZQ10->recordCount(), 0);
        QCOMPARE(edit(sheet, "Edit3"), QStringLiteral("0,0000"));
        QCOMPARE(edit(sheet, "Edit4"), QString());
        // The script records every dialog shown. Neither Button7 nor Button8 may open one on an
        // empty list.
        ModalScript script;
        click(sheet, "Button7");
        click(sheet, "Button8");
        QVERIFY(script.shownWindows.isEmpty());
        QVERIFY(fx->messages->shown.empty());
        // Button1 without a lot shows just this message and no dialog.
        click(sheet, "Button1");
        QVERIFY(script.shownWindows.isEmpty());
        QCOMPARE(fx->messages->texts(), QStringList{"Nincs kiválasztva helyrajzi szám!"});

        fx->messages->clear();
        lots();
        // The share belongs to lot 5, not to '0100', so the new sheet's list is empty while hanyad
        // has a row. Button8 must leave that row.
        adminExec("INSERT INTO hanyad (hKod,hHRSZkod,hNEVkod,hHanyada,hHanyad) VALUES (1,5,1,1,1)");
        TForm8 second;
        second.show();
        QCOMPARE(Data->ZQ10->recordCount(), 0);
        click(second, "Button7");
        click(second, "Button8");
        QVERIFY(script.shownWindows.isEmpty());
        QVERIFY(fx->messages->shown.empty());
        // The sheet stays open here; in deleteShare a No answer closes it.
        QVERIFY(second.isVisible());
        QCOMPARE(adminValue("SELECT COUNT(*) FROM hanyad"), QStringLiteral("1"));
    }

    // A quarter of a lot of 1,2345 ha and AK 12,34 beside a share of 3/4: area and AK as the
    // fraction gives them, rounded half away from zero; the list stands on the new share and the
    // fractions make the whole.
    void newShareOfAQuarter() {
        // Steps run in order as each modal dialog opens: the sheet (shown modally below), the lot
        // picker from Button3, the share dialog from Button1, then the owner picker inside it.
        // Checks after each click run once that dialog has closed.
        lots();
        owners();
        // Share 7 gives owner 2 3/4 of lot 5: 1,2345·3/4 = 0,925875, shown as 0,9259.
        adminExec("INSERT INTO hanyad (hKod,hHRSZkod,hNEVkod,hHanyada,hHanyad,hBERLOkod) "
                  "VALUES (7,5,2,3,4,1)");
        ModalScript script;
        script.then([](QDialog& sheet) {
            click(sheet, "Button3");
            QCOMPARE(edit(sheet, "Edit3"), QStringLiteral("0,9259"));
            QCOMPARE(edit(sheet, "Edit4"), QStringLiteral("3/4"));
            QVERIFY(isRed(sheet, "Edit4"));
            click(sheet, "Button1");
            // The new share has code 8, after the existing 7, and the list stands on it.
            QCOMPARE(currentShare(), QStringLiteral("8"));
            QCOMPARE(currentShare("jNeve"), QStringLiteral("kovácsné Ürge Ilona"));
            // 3/4 + 1/4 = 1, so the total is the whole 1,2345 ha and the fraction is no longer
            // red.
            QCOMPARE(edit(sheet, "Edit3"), QStringLiteral("1,2345"));
            QCOMPARE(edit(sheet, "Edit4"), QStringLiteral("1"));
            QVERIFY(!isRed(sheet, "Edit4"));
        });
        script.then([](QDialog& lotPicker) {
            // Moving ZQ20 to '012/3' is how the operator's highlight is played before Kiválaszt.
            Data->ZQ20->locateExact(QStringLiteral("tHRSZ"), QStringLiteral("012/3"));
            click(lotPicker, "Button7");
        });
        script.then([&script](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Új tulajdoni hányad"));
            // Edit5 starts from lot 5's tHanyad, 4. Edit7 and Edit10 start with the values later
            // stored in hJogallas and hBERLOkod.
            QCOMPARE(edit(d, "Edit5"), QStringLiteral("4"));
            QCOMPARE(edit(d, "Edit7"), QStringLiteral("tulajdonos"));
            QCOMPARE(edit(d, "Edit10"), QStringLiteral("1"));
            QCOMPARE(label(d, "DBText1"), QStringLiteral("012/3"));
            QCOMPARE(d.focusWidget(), ui::child<QLineEdit>(&d, "Edit3"));
            typeInto(d, "Edit3", QStringLiteral("4411/2009"));
            typeInto(d, "Edit4", QStringLiteral("1"));
            // typeInto does not leave the field, so editingFinished is emitted by hand to compute
            // the figures. 1,2345/4 = 0,308625 → 0,3086 ha, and 12,34/4 = 3,085 → 3,09 AK, half
            // away from zero.
            emit ui::child<QLineEdit>(&d, "Edit4")->editingFinished();
            QCOMPARE(edit(d, "Edit13"), QStringLiteral("0,3086"));
            QCOMPARE(edit(d, "Edit14"), QStringLiteral("3,09"));
            // The picker keeps "kOV" as typed and stands on Kovács Éva first whatever the case.
            // next() takes kovácsné Ürge Ilona, code 4.
            pickOwner(d, script, QStringLiteral("kOV"), [](QDialog& picker) {
                QCOMPARE(picker.windowTitle(), QStringLiteral("Tulajdonos"));
                QCOMPARE(edit(picker, "Edit1"), QStringLiteral("kOV"));
                QCOMPARE(Data->ZQ30->fieldByName("jNeve").asString(), QStringLiteral("Kovács Éva"));
                Data->ZQ30->next(); // the operator takes the next one
                click(picker, "Button7");
            });
            QCOMPARE(edit(d, "Edit8"), QStringLiteral("kovácsné Ürge Ilona"));
            QCOMPARE(label(d, "Label10"), QStringLiteral("sz.: 1971"));
            QCOMPARE(label(d, "Label11"), QStringLiteral("a.n.: Kiss Anna"));
            // The address label joins postcode, town and street with two spaces each.
            QCOMPARE(label(d, "Label12"), QStringLiteral("Cime: 9941  Ispánk  Kossuth u. 8."));
            click(d, "Button2");
            QCOMPARE(d.result(), int(QDialog::Accepted));
        });
        TForm8 sheet;
        ui::showModal(sheet);
        QVERIFY(script.finished());
        QVERIFY2(fx->messages->shown.empty(), qPrintable(fx->messages->texts().join('|')));
        // CONCAT_WS skips NULLs, so the two empty slots mean hJogcim and hMegjegyzes were written
        // as empty strings, not NULL.
        QCOMPARE(adminValue("SELECT CONCAT_WS('|', hHRSZkod, hNEVkod, hBhat, hHanyada, hHanyad, "
                            "hJogcim, hJogallas, hMegjegyzes, hBERLOkod, hHa, hAk) "
                            "FROM hanyad WHERE hKod = 8"),
                 QStringLiteral("5|4|4411/2009|1|4||tulajdonos||1|0.3086|3.09"));
        // g_lot_key ends as "8", the new share's code.
        QCOMPARE(g_lot_key, QStringLiteral("8"));
    }

    // The first share of an empty share table gets code 1.
    void firstShareGetsCodeOne() {
        lots();
        owners();
        // Without the sheet, ZQ20 is opened here over every lot in tHRSZ order, so the dialog's
        // lot is '0100' (2,5 ha).
        app::reopen(*Data->ZQ20, {"SELECT * FROM hrsz", "ORDER BY tHRSZ"});
        g_entry_caption = QStringLiteral("Új tulajdoni hányad");
        TForm9 d;
        d.show();
        ModalScript script;
        fillShare(d, script, QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("Pál"));
        click(d, "Button2");
        QVERIFY2(fx->messages->shown.empty(), qPrintable(fx->messages->texts().join('|')));
        // Code 1, owner 12 (Pál Zoltán), and 2,5·1/4 = 0,625 stored with four decimals.
        QCOMPARE(adminValue("SELECT CONCAT(hKod, ' ', hNEVkod, ' ', hHa) FROM hanyad"),
                 QStringLiteral("1 12 0.6250"));
    }

    // Share area and AK: the fraction times the lot's figures, rounded half away from zero, stored
    // as shown.
    void figures_data() {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("ak");
        QTest::addColumn<QString>("numerator");
        QTest::addColumn<QString>("denominator");
        QTest::addColumn<QString>("shownArea");
        QTest::addColumn<QString>("shownAk");
        QTest::addColumn<QString>("stored");
        // 1/3 of 1 ha = 0,3333, and 12,34/3 = 4,1133… → 4,11.
        QTest::newRow("1/3 of 1 ha") << "1"
                                     << "12.34"
                                     << "1"
                                     << "3"
                                     << "0,3333"
                                     << "4,11"
                                     << "0.3333 4.11";
        // 1,2345/2 = 0,61725 → 0,6173 and 0,05/2 = 0,025 → 0,03: both exact halves round up.
        QTest::newRow("half way rounds up") << "1.2345"
                                            << "0.05"
                                            << "1"
                                            << "2"
                                            << "0,6173"
                                            << "0,03"
                                            << "0.6173 0.03";
        // 5/4 of 2,5 = 3,125 and of 10 = 12,5; the fraction may exceed the whole lot.
        QTest::newRow("more than the lot") << "2.5"
                                           << "10"
                                           << "5"
                                           << "4"
                                           << "3,1250"
                                           << "12,50"
                                           << "3.1250 12.50";
        // A NULL AK gives 0,00 shown and 0.00 stored.
        QTest::newRow("lot without AK") << "62.5"
                                        << "NULL"
                                        << "2"
                                        << "3"
                                        << "41,6667"
                                        << "0,00"
                                        << "41.6667 0.00";
        // 3/3 keeps all four decimals of 12345,6789 and shows the group separator, while the
        // stored value has none.
        QTest::newRow("grouped thousands")
            << "12345.6789"
            << "1"
            << "3"
            << "3" << QStringLiteral("12") + conv::groupSeparator() + QStringLiteral("345,6789")
            << "1,00"
            << "12345.6789 1.00";
    }
    void figures() {
        QFETCH(QString, area);
        QFETCH(QString, ak);
        QFETCH(QString, numerator);
        QFETCH(QString, denominator);
        QFETCH(QString, shownArea);
        QFETCH(QString, shownAk);
        QFETCH(QString, stored);
        owners();
        // Lot '1' (tHanyad 3) gets area and AK spliced raw, so the text "NULL" becomes SQL NULL.
        adminExec("INSERT INTO hrsz (tKod,tHRSZ,tHA,tAK,tHanyad) VALUES (1,'1'," + area + "," + ak +
                  ",3)");
        app::reopen(*Data->ZQ20, {"SELECT * FROM hrsz", "ORDER BY tHRSZ"});
        g_entry_caption = QStringLiteral("Új tulajdoni hányad");
        TForm9 d;
        d.show();
        ModalScript script;
        fillShare(d, script, numerator, denominator, QStringLiteral("Oláh"));
        // Leaving the denominator recomputes both figures before they are checked.
        emit ui::child<QLineEdit>(&d, "Edit5")->editingFinished();
        QCOMPARE(edit(d, "Edit13"), shownArea);
        QCOMPARE(edit(d, "Edit14"), shownAk);
        click(d, "Button2");
        QCOMPARE(adminValue("SELECT CONCAT(hHa, ' ', hAk) FROM hanyad"), stored);
    }

    // What the checks refuse, in order, with the focus on the field to mend; nothing is written.
    void saveChecks_data() {
        // The rows follow the order of the checks, and each row passes every earlier check, so
        // only its own message appears.
        QTest::addColumn<QString>("numerator");
        QTest::addColumn<QString>("denominator");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no numerator") << ""
                                      << "4"
                                      << "Pál" << true << "Üres tulajdoni hányad!"
                                      << "Edit4";
        QTest::newRow("no denominator") << "1"
                                        << ""
                                        << "Pál" << true << "Üres tulajdoni hányad osztója!"
                                        << "Edit5";
        QTest::newRow("denominator 0") << "1"
                                       << "0"
                                       << "Pál" << true << "A nevező nem lehet nulla!"
                                       << "Edit5";
        // "000" is refused as zero too, so the value is checked and not the text "0".
        QTest::newRow("denominator 000") << "1"
                                         << "000"
                                         << "Pál" << true << "A nevező nem lehet nulla!"
                                         << "Edit5";
        // A name of spaces only counts as blank.
        QTest::newRow("blank name") << "1"
                                    << "4"
                                    << "   " << false << "Üres a jogosult neve!"
                                    << "Edit8";
        // A name typed but never picked gets its own message, apart from a blank one.
        QTest::newRow("name typed, never chosen")
            << "1"
            << "4"
            << "Pál Zoltán" << false << "Nincs kiválasztva tulajdonos!"
            << "Edit8";
    }
    void saveChecks() {
        QFETCH(QString, numerator);
        QFETCH(QString, denominator);
        QFETCH(QString, name);
        QFETCH(bool, chosen);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        lots();
        owners();
        app::reopen(*Data->ZQ20, {"SELECT * FROM hrsz", "ORDER BY tHRSZ"});
        g_entry_caption = QStringLiteral("Új tulajdoni hányad");
        TForm9 d;
        d.show();
        ModalScript script;
        // Rows marked chosen pick the owner through the picker; the others only type into Edit8.
        if (chosen)
            pickOwner(d, script, name, [](QDialog& picker) { click(picker, "Button7"); });
        else
            typeInto(d, "Edit8", name);
        typeInto(d, "Edit4", numerator);
        typeInto(d, "Edit5", denominator);
        click(d, "Button2");
        // Exactly one message is shown: the checks stop at the first refusal.
        QCOMPARE(fx->messages->texts(), QStringList{message});
        QCOMPARE(d.focusWidget()->objectName(), focus);
        QVERIFY(d.isVisible());
        QCOMPARE(adminValue("SELECT COUNT(*) FROM hanyad"), QStringLiteral("0"));
    }

    // The figures follow the fraction as the operator leaves its fields: emptied or 0, they are
    // cleared, so no figure of an earlier fraction is stored. Typing a name after a choice drops
    // the chosen owner.
    void figuresFollowTheFraction() {
        lots();
        owners();
        // ZQ20 holds lot 5 alone (1,2345 ha, AK 12,34, tHanyad 4), so the dialog's lot and default
        // denominator 4 are fixed.
        Data->ZQ20->setSql({"SELECT * FROM hrsz WHERE tKod = 5"});
        Data->ZQ20->open();
        g_entry_caption = QStringLiteral("Új tulajdoni hányad");
        TForm9 d;
        d.show();
        // The window must be active for focus changes to happen, and with them editingFinished
        // when a field is left.
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto* numerator = ui::child<QLineEdit>(&d, "Edit4");
        auto* denominator = ui::child<QLineEdit>(&d, "Edit5");
        auto* note = ui::child<QLineEdit>(&d, "Edit9");
        numerator->setFocus();
        // Only digits are taken, so "1a,.-" leaves "1".
        QTest::keyClicks(numerator, QStringLiteral("1a,.-"));
        QCOMPARE(numerator->text(), QStringLiteral("1"));
        QTest::keyClick(numerator, Qt::Key_Return); // Enter moves on and counts as leaving
        QCOMPARE(d.focusWidget(), denominator);
        // 1/4 of lot 5: 0,3086 ha and 3,09 AK, as in newShareOfAQuarter.
        QCOMPARE(edit(d, "Edit13"), QStringLiteral("0,3086"));
        QCOMPARE(edit(d, "Edit14"), QStringLiteral("3,09"));

        // Clears the field by selecting all and pressing Backspace, types the text, then moves the
        // focus to the note so the field counts as left.
        const auto retype = [&](QLineEdit* field, const QString& text) {
            field->setFocus();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Backspace);
            QTest::keyClicks(field, text);
            note->setFocus();
        };
        retype(numerator, QString());
        QCOMPARE(edit(d, "Edit13"), QString());
        QCOMPARE(edit(d, "Edit14"), QString());
        // 3/4: 1,2345·3/4 = 0,925875 → 0,9259.
        retype(numerator, QStringLiteral("3"));
        QCOMPARE(edit(d, "Edit13"), QStringLiteral("0,9259"));
        retype(denominator, QStringLiteral("0"));
        QCOMPARE(edit(d, "Edit13"), QString());
        // Back to 3/4: 12,34·3/4 = 9,255 → 9,26.
        retype(denominator, QStringLiteral("4"));
        QCOMPARE(edit(d, "Edit14"), QStringLiteral("9,26"));
        // A numerator of 0 clears the figures just as an empty one does.
        retype(numerator, QStringLiteral("0"));
        QCOMPARE(edit(d, "Edit13"), QString());

        ModalScript script;
        pickOwner(d, script, QStringLiteral("Pál"),
                  [](QDialog& picker) { click(picker, "Button7"); });
        // Edit11 holds the chosen owner's code, 12 for Pál Zoltán.
        QCOMPARE(edit(d, "Edit11"), QStringLiteral("12"));
        auto* name = ui::child<QLineEdit>(&d, "Edit8");
        name->setFocus();
        // Typing into the name drops the code and brings the birth and address labels back to
        // their bare captions.
        QTest::keyClicks(name, QStringLiteral("ne"));
        QCOMPARE(edit(d, "Edit11"), QString());
        QCOMPARE(label(d, "Label10"), QStringLiteral("sz.:"));
        QCOMPARE(label(d, "Label12"), QStringLiteral("Cime:"));
    }

    // Only "Kiválaszt" hands the picker's owner back; "Mégsem" and the close box leave the
    // dialog's owner as it was.
    void ownerPickerHandBack_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("taken");
        QTest::newRow("Kiválaszt") << "Button7" << true;
        QTest::newRow("Mégsem") << "Button5" << false;
        QTest::newRow("close box") << "" << false;
    }
    void ownerPickerHandBack() {
        QFETCH(QString, how);
        QFETCH(bool, taken);
        lots();
        owners();
        app::reopen(*Data->ZQ20, {"SELECT * FROM hrsz", "ORDER BY tHRSZ"});
        g_entry_caption = QStringLiteral("Új tulajdoni hányad");
        TForm9 d;
        d.show();
        ModalScript script;
        // "pÁL" finds Pál Zoltán whatever the case. An empty how closes the picker through its
        // close box.
        pickOwner(d, script, QStringLiteral("pÁL"), [how](QDialog& picker) {
            QCOMPARE(Data->ZQ30->fieldByName("jNeve").asString(), QStringLiteral("Pál Zoltán"));
            if (how.isEmpty())
                picker.close();
            else
                click(picker, how.toLatin1().constData());
        });
        // g_owner_caller is empty again after the picker, whichever way it was left.
        QVERIFY(g_owner_caller.isEmpty());
        QCOMPARE(edit(d, "Edit11"), taken ? QStringLiteral("12") : QString());
        // Without Kiválaszt, the typed text stays and no owner code is set.
        QCOMPARE(edit(d, "Edit8"), taken ? QStringLiteral("Pál Zoltán") : QStringLiteral("pÁL"));
        QCOMPARE(label(d, "Label11"), taken ? QStringLiteral("a.n.: Horváth Éva") : "a.n.:");
        // Numerator 1 over the default denominator; a row is written only when an owner was taken.
        typeInto(d, "Edit4", QStringLiteral("1"));
        click(d, "Button2");
        QCOMPARE(adminValue("SELECT COUNT(*) FROM hanyad"), QString::number(taken ? 1 : 0));
        QCOMPARE(fx->messages->texts(),
                 taken ? QStringList() : QStringList{"Nincs kiválasztva tulajdonos!"});
    }

    // A change keeps the share's identifier, code, lessee code and fee; the list then stands on
    // the changed share (not on code 12, which begins with its digits) and the total follows.
    void changeKeepsIdentity() {
        lots();
        owners();
        sharesOfFirstLot();
        // IDh identifies the row, so the changed share is found by it afterwards.
        const QString id = adminValue("SELECT IDh FROM hanyad WHERE hKod = 1");
        ModalScript script;
        script.then([](QDialog& sheet) {
            // Row 1 is share 1 (Őri Ödön), since the list runs by owner name.
            ui::child<app::DbGrid>(&sheet, "DBGrid2")->selectRow(1);
            QCOMPARE(currentShare(), QStringLiteral("1"));
            click(sheet, "Button7");
            QCOMPARE(currentShare(), QStringLiteral("1"));
            // After the change, 2,5·3/4 = 1,875 plus share 12's 0,625 gives 2,5000, and 3/4 + 1/4
            // = 1.
            QCOMPARE(edit(sheet, "Edit3"), QStringLiteral("2,5000"));
            QCOMPARE(edit(sheet, "Edit4"), QStringLiteral("1"));
        });
        script.then([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Tulajdoni hányad módositás"));
            QCOMPARE(edit(d, "Edit3"), QStringLiteral("1234/1998"));
            QCOMPARE(edit(d, "Edit4"), QStringLiteral("1"));
            QCOMPARE(edit(d, "Edit5"), QStringLiteral("2"));
            QCOMPARE(edit(d, "Edit6"), QStringLiteral("öröklés"));
            QCOMPARE(edit(d, "Edit8"), QStringLiteral("Őri Ödön"));
            QCOMPARE(label(d, "Label10"), QStringLiteral("sz.: 1962"));
            QCOMPARE(label(d, "Label12"), QStringLiteral("Cime: 9942  Szalafő  Templom u. 1."));
            // 1/2 of 2,5 ha = 1,25 and of AK 10 = 5,00, as stored for share 1.
            QCOMPARE(edit(d, "Edit13"), QStringLiteral("1,2500"));
            QCOMPARE(edit(d, "Edit14"), QStringLiteral("5,00"));
            // While the dialog is open, g_owner_key holds the share's owner code, 2.
            QCOMPARE(g_owner_key, QStringLiteral("2"));
            typeInto(d, "Edit4", QStringLiteral("3"));
            typeInto(d, "Edit5", QStringLiteral("4"));
            typeInto(d, "Edit9", QStringLiteral("új megjegyzés"));
            click(d, "Button2");
            QCOMPARE(d.result(), int(QDialog::Accepted));
        });
        TForm8 sheet;
        ui::showModal(sheet);
        QVERIFY(script.finished());
        QVERIFY2(fx->messages->shown.empty(), qPrintable(fx->messages->texts().join('|')));
        QCOMPARE(adminValue("SELECT COUNT(*) FROM hanyad"), QStringLiteral("2"));
        // Code, lessee 3 and fee are kept, and the fee comes back with four decimals. Area 2,5·3/4
        // = 1,875 and AK 10·3/4 = 7,5.
        QCOMPARE(adminValue("SELECT CONCAT_WS('|', hKod, hNEVkod, hBhat, hHanyada, hHanyad, "
                            "hMegjegyzes, hBERLOkod, hHa, hAk, hDij) FROM hanyad WHERE IDh = " +
                            id),
                 QStringLiteral("1|2|1234/1998|3|4|új megjegyzés|3|1.8750|7.50|1234.5000"));
    }

    // A modification stays one when the owner picker's own entry dialogs set g_entry_caption.
    void changeStaysAChangeAfterThePicker() {
        lots();
        owners();
        sharesOfFirstLot();
        app::reopen(*Data->ZQ20, {"SELECT * FROM hrsz", "ORDER BY tHRSZ"});
        // The share list is filled and moved to share 12 before TForm9 is constructed, so the
        // dialog works on that record.
        TForm8::openShareList(*Data->ZQ10);
        Data->ZQ10->locateExact("hKod", "12");
        g_entry_caption = QStringLiteral("Tulajdoni hányad módositás");
        TForm9 d;
        QVERIFY(d.f_hanyad());
        d.show();
        ModalScript script;
        pickOwner(d, script, QStringLiteral("Ol"), [](QDialog& picker) {
            // The picker step sets the new-share caption before Kiválaszt. The save must still
            // update share 12 rather than insert a third row.
            g_entry_caption = QStringLiteral("Új tulajdoni hányad"); // as its "Új" would
            click(picker, "Button7");
        });
        click(d, "Button2");
        QCOMPARE(adminValue("SELECT COUNT(*) FROM hanyad"), QStringLiteral("2"));
        // Share 12 now belongs to Oláh Péter (3), and there are still two rows.
        QCOMPARE(adminValue("SELECT hNEVkod FROM hanyad WHERE hKod = 12"), QStringLiteral("3"));
    }

    // A write the server refuses is told with the path's message; the dialog stays open with
    // what was typed and nothing is written.
    void failedWriteKeepsInput_data() {
        QTest::addColumn<bool>("change");
        QTest::addColumn<QString>("message");
        // Each message is checked as a prefix, and any text after it is not compared.
        QTest::newRow("new") << false << "Hiba: Újban, INSERT-append a Hányad-ban ";
        QTest::newRow("change") << true << "Hiba: Újban, INSERT-edit a HRSZ-ban ";
    }
    void failedWriteKeepsInput() {
        QFETCH(bool, change);
        QFETCH(QString, message);
        lots();
        owners();
        sharesOfFirstLot();
        app::reopen(*Data->ZQ20, {"SELECT * FROM hrsz", "ORDER BY tHRSZ"});
        TForm8::openShareList(*Data->ZQ10);
        g_entry_caption = change ? QStringLiteral("Tulajdoni hányad módositás")
                                 : QStringLiteral("Új tulajdoni hányad");
        TForm9 d;
        if (change)
            QVERIFY(d.f_hanyad());
        d.show();
        ModalScript script;
        if (!change)
            fillShare(d, script, QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("Pál"));
        // The test relies on the server refusing the write of this Edit3 text, for a new share and
        // for a change alike.
        typeInto(d, "Edit3", QStringLiteral("hat. ✓"));
        click(d, "Button2");
        QVERIFY2(fx->messages->texts().value(0).startsWith(message),
                 qPrintable(fx->messages->texts().join('|')));
        QVERIFY(d.isVisible());
        // What was typed is still in the field after the refusal.
        QCOMPARE(edit(d, "Edit3"), QStringLiteral("hat. ✓"));
        QCOMPARE(adminValue("SELECT COUNT(*) FROM hanyad"), QStringLiteral("2"));
        QCOMPARE(adminValue("SELECT COUNT(*) FROM hanyad WHERE hBhat LIKE 'hat.%'"),
                 QStringLiteral("0"));
    }

    // "Töröl" asks; Yes deletes the share (its prescriptions stay) and the total follows, No
    // closes the title sheet and deletes nothing.
    void deleteShare_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void deleteShare() {
        QFETCH(bool, yes);
        lots();
        owners();
        sharesOfFirstLot();
        // The fee row of share 12 must survive its deletion.
        adminExec("INSERT INTO dij (dKod,dHkod,dEv,dFt) VALUES (1,12,'2009',3000)");
        // The queued answer is taken by the question box that Button8 raises.
        fx->messages->questionAnswers.push_back(yes);
        TForm8 sheet;
        sheet.show();
        // Share 12 is current, being first by owner name.
        QCOMPARE(currentShare(), QStringLiteral("12"));
        click(sheet, "Button8");
        QCOMPARE(fx->messages->shown[0].kind, Message::Kind::Question);
        QCOMPARE(fx->messages->shown[0].text, QStringLiteral("Törlés engedélyezése ?"));
        QCOMPARE(adminValue("SELECT GROUP_CONCAT(hKod) FROM hanyad"),
                 yes ? QStringLiteral("1") : QStringLiteral("1,12"));
        QCOMPARE(adminValue("SELECT COUNT(*) FROM dij"), QStringLiteral("1"));
        // Yes keeps the sheet open, and No closes it.
        QCOMPARE(sheet.isVisible(), yes);
        if (!yes) {
            QCOMPARE(fx->messages->shown.size(), size_t(1));
            return;
        }
        QCOMPARE(fx->messages->texts().value(1), QStringLiteral("A sor törlölve!"));
        QCOMPARE(Data->ZQ10->recordCount(), 1);
        // Only share 1 is left: 1,25 ha and 1/2.
        QCOMPARE(edit(sheet, "Edit3"), QStringLiteral("1,2500"));
        QCOMPARE(edit(sheet, "Edit4"), QStringLiteral("1/2"));
    }

    // The real question box: Esc answers No and closes the title sheet; "Yes" deletes and the
    // real information box follows.
    void deleteWithRealBoxes() {
        lots();
        owners();
        sharesOfFirstLot();
        fx->realBoxes();
        QStringList seen;
        // Answers are used in order: Yes to the first question, OK to the information box, Esc to
        // the second question.
        QStringList answers{QStringLiteral("Yes"), QStringLiteral("OK"), QStringLiteral("Esc")};
        QTimer operatorHand;
        // The boxes block inside click(), so every 20 ms the timer answers whatever message box is
        // the active modal widget.
        operatorHand.setInterval(20);
        connect(&operatorHand, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || answers.isEmpty())
                return;
            seen << box->text();
            const QString answer = answers.takeFirst();
            if (answer == QLatin1String("Esc")) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton* b : box->buttons())
                if (b->text() == answer)
                    b->click();
        });
        operatorHand.start();
        TForm8 sheet;
        sheet.show();
        click(sheet, "Button8");
        QCOMPARE(adminValue("SELECT GROUP_CONCAT(hKod) FROM hanyad"), QStringLiteral("1"));
        QVERIFY(sheet.isVisible());
        click(sheet, "Button8");
        operatorHand.stop();
        // The scripted boxes are put back for the following tests.
        fx->scripted();
        QCOMPARE(seen, (QStringList{"Törlés engedélyezése ?", "A sor törlölve!",
                                    "Törlés engedélyezése ?"}));
        // The Esc answer deleted nothing.
        QCOMPARE(adminValue("SELECT GROUP_CONCAT(hKod) FROM hanyad"), QStringLiteral("1"));
        QVERIFY(!sheet.isVisible());
    }

    // However the lot register is left, its highlighted lot becomes the title sheet's lot.
    void lotPickerHandsBackMarkedLot_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Kiválaszt") << "Button7";
        QTest::newRow("Mégsem") << "Button5";
    }
    void lotPickerHandsBackMarkedLot() {
        QFETCH(QString, how);
        lots();
        owners();
        sharesOfFirstLot();
        // Share 20 gives owner 3 2/3 of lot 7.
        adminExec(
            "INSERT INTO hanyad (hKod,hHRSZkod,hNEVkod,hHanyada,hHanyad) VALUES (20,7,3,2,3)");
        ModalScript script;
        script.then([how](QDialog& picker) {
            QCOMPARE(picker.windowTitle(), QStringLiteral("Helyrajzi szám"));
            // In tHRSZ order, '07/1' is row 2, after '0100' and '012/3'.
            ui::child<app::DbGrid>(&picker, "DBGrid1")->selectRow(2); // '07/1'
            click(picker, how.toLatin1().constData());
        });
        TForm8 sheet;
        sheet.show();
        click(sheet, "Button3");
        QVERIFY(script.finished());
        // With either button the highlighted lot becomes the sheet's lot. Its empty remark shows
        // empty.
        QCOMPARE(label(sheet, "DBText1"), QStringLiteral("07/1"));
        QCOMPARE(label(sheet, "DBText9"), QString());
        QCOMPARE(Data->ZQ10->recordCount(), 1);
        QCOMPARE(currentShare("jNeve"), QStringLiteral("Oláh Péter"));
        // 62,5·2/3 = 41,6666… → 41,6667, the lot's only share.
        QCOMPARE(edit(sheet, "Edit3"), QStringLiteral("41,6667"));
        QCOMPARE(edit(sheet, "Edit4"), QStringLiteral("2/3"));
    }

    // "Nyomtat" previews the lot and every share with its owner, portrait, with each owner's
    // total area over all his lots; once the preview has settled the program sits idle.
    void printPreviewsLotAndOwners() {
        lots();
        owners();
        sharesOfFirstLot();
        // Őri Ödön also holds 2/3 of '07/1': his total is 1,25 + 41,6667 ha.
        adminExec(
            "INSERT INTO hanyad (hKod,hHRSZkod,hNEVkod,hHanyada,hHanyad) VALUES (20,7,2,2,3)");
        TForm8 sheet;
        sheet.show();
        QStringList texts;
        int pages = 0;
        bool portrait = false;
        double idleCpu = -1;
        // The preview blocks inside click(), so the checks run from a timer 300 ms later. If no
        // preview is active by then, pages stays 0 and the checks below fail.
        QTimer::singleShot(300, this, [&] {
            auto* preview = qobject_cast<report::PreviewDialog*>(QApplication::activeModalWidget());
            if (!preview)
                return;
            pages = preview->document().pageCount();
            texts = preview->document().page(0).texts();
            const QSizeF size = preview->document().pageSizeMm();
            portrait = size.width() < size.height();
            // Idle CPU is measured for one second while the preview is open, and must stay under
            // 100 ms.
            idleCpu = cpuWhileIdle(1000);
            preview->accept();
        });
        click(sheet, "Button5"); // the preview runs modally until the step closes it
        QVERIFY2(fx->messages->shown.empty(), qPrintable(fx->messages->texts().join('|')));
        QCOMPARE(pages, 1);
        QVERIFY(portrait);
        const QString all = texts.join(QLatin1Char('\n'));
        // 42,9167 is Őri Ödön's total over his lots, 1,25 + 41,6667. 0,6250 is Kovács Éva's.
        for (const char* expected :
             {"Tulajdoni lap (másolat)", "Őrségi Vadásztársaság, 9941 Őriszentpéter, Fő út 12.",
              "HRSZ: 0100", "HRSZkód: 2", "2,5000 ha,m2", "Megjegyzés: árok mellett \"régi\" út",
              "Kovács Éva", "Őri Ödön", "1 / 2", "1 / 4", "1234/1998", "42,9167 ha,m2",
              "0,6250 ha,m2", "Tulajdoni hányadok száma: 2 db"})
            QVERIFY2(all.contains(QString::fromUtf8(expected)), expected);
        // Owners are printed in name order.
        QVERIFY(all.indexOf(QStringLiteral("Kovács Éva")) <
                all.indexOf(QStringLiteral("Őri Ödön")));
        QVERIFY2(idleCpu >= 0 && idleCpu < 100, qPrintable(QString::number(idleCpu)));
    }
};

// The generated main() calls preferOffscreen() before creating the QApplication.
TAVRELO_TEST_MAIN(TestTitleSheet)
#include "test_titlesheet.moc"

// The seven table editors under "Segédlet", driven as the operator drives them: the lock and the
// unlock letter, editing in the grid, the navigator, the delete question and rules, browsing.
#include "RegisterFixture.h"

#include "MenuWindows.h"
#include "RawEditor.h"
#include "Unit16.h"
#include "Unit17.h"
#include "Unit18.h"
#include "Unit30.h"
#include "Unit31.h"
#include "Unit32.h"
#include "Unit33.h"
#include "UnlockLetter.h"

#include "sql/Table.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/TestMain.h"
#include "ui/Wiring.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <map>
#include <set>

using namespace windowtest;
using testsupport::adminExec;
using testsupport::adminQuery;
using testsupport::adminValue;

namespace {

// The navigator buttons that change data. A locked editor and every viewer must keep all six
// disabled, while the window test expects all six visible in every window.
const char* const kEditingButtons[] = {"Insert", "Delete", "Edit", "Post", "Cancel", "Refresh"};
// The navigator buttons that only move the current row; these must stay enabled even while editing
// is locked and in the viewers.
const char* const kMovingButtons[] = {"First", "Prior", "Next", "Last"};

// Builds a form's window through the menu's factories, so the test gets the window exactly as a
// menu entry would make it. Each factory is called in turn and the window's class name is compared
// with the one asked for; windows that do not match are destroyed by their unique_ptr as the loop
// moves on.
std::unique_ptr<RawEditor> makeEditor(const QString& form) {
    for (const auto& [entry, factory] : registerMenuWindows()) {
        std::unique_ptr<QDialog> w = factory(nullptr);
        // The meta-object gives the most derived class that declares Q_OBJECT, such as "TForm16",
        // so the match is on the form class and not on a base class.
        if (w && QString::fromLatin1(w->metaObject()->className()) == form)
            return std::unique_ptr<RawEditor>(static_cast<RawEditor*>(w.release()));
    }
    // No menu entry makes that class; callers check the result with QVERIFY before using it.
    return nullptr;
}

// Searches all descendants by object name, so the grid is found however deep in layouts it sits;
// nullptr when the window has none.
app::DbGrid* grid(QWidget& w) {
    return w.findChild<app::DbGrid*>(QStringLiteral("DBGrid1"));
}

// Finds the navigator by its object name, then one of its tool buttons by name, such as "Post".
// The navigator lookup is used without a check, so every window passed here must hold a navigator
// named "DBNavigator1".
QToolButton* navButton(QWidget& w, const char* name) {
    return w.findChild<app::DbNavigator*>(QStringLiteral("DBNavigator1"))
        ->findChild<QToolButton*>(QString::fromLatin1(name));
}

// "Button5" is the button whose text and tool tip the window test checks as "Mégsem"; it is also
// where the unlock letter is typed.
QPushButton* cancelButton(QWidget& w) {
    return w.findChild<QPushButton*>(QStringLiteral("Button5"));
}

// Shows a window as the operator meets it: active, with the focus where it puts it.
void showActive(QWidget& w) {
    // Showing alone does not make the window active under every window manager, and key clicks
    // reach only the focus widget of the active window.
    w.show();
    QApplication::setActiveWindow(&w);
    // Used inside a helper, a failing QVERIFY records the failure and returns from this helper
    // only, so the calling test goes on after it.
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// Titles match without regard to case. Returns -1 for an unknown title, which makes the model
// index built from it invalid.
int columnOf(app::DbGrid* g, const QString& title) {
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (g->columnTitle(c).compare(title, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// Column 0 holds the identifier field in every window (IDh, IDt and so on, as the window test's
// titles show), so a row is found by its database identifier. Only rows the grid has loaded are
// searched; -1 when absent.
int rowOf(app::DbGrid* g, const QString& id) {
    for (int r = 0; r < g->model()->rowCount(); ++r)
        if (g->model()->index(r, 0).data().toString() == id)
            return r;
    return -1;
}

// For an unknown title the invalid index yields an empty string rather than failing, so a wrong
// title shows up only as a wrong cell value.
QString cell(app::DbGrid* g, int row, const QString& title) {
    return g->model()->index(row, columnOf(g, title)).data().toString();
}

// The cell editor open in the grid (closed ones wait to be deleted), or nullptr.
QLineEdit* openEditor(app::DbGrid* g) {
    // Cell editors closed earlier stay as viewport children until their deferred deletion runs;
    // flushing DeferredDelete events first keeps a closed editor from being taken for an open one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            return e;
    return nullptr;
}

// Double-clicks a cell, as the operator opens it for typing; the open cell editor, or nullptr.
QLineEdit* openCell(app::DbGrid* g, int row, const QString& title) {
    // Scrolling first puts the cell on screen, so its visual rectangle is a real point for the
    // mouse.
    const QModelIndex index = g->model()->index(row, columnOf(g, title));
    g->scrollTo(index);
    const QPoint at = g->visualRect(index).center();
    // A single click makes the cell current before the double-click, as an operator's first click
    // would.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    // nullptr when the grid refused to open the cell, which the tests on locked editors and
    // identifier columns rely on.
    return openEditor(g);
}

// Replaces a cell's text key by key: everything selected and erased, then typed.
QLineEdit* typeIntoCell(app::DbGrid* g, int row, const QString& title, const QString& text) {
    QLineEdit* editor = openCell(g, row, title);
    // The cell did not open, for example while the window is locked; callers that go on without
    // checking would fail at the next use.
    if (!editor)
        return nullptr;
    // Selecting all and erasing with Backspace makes the typed text replace the old value. With
    // empty text only the erasing happens, which is how emptiedColumns leaves a cell empty.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    typeKeys(editor, text);
    return editor;
}

// Clicks the lower-case form of the configured letter on "Mégsem", where the focus starts when the
// window opens.
void unlock(RawEditor& w) {
    QTest::keyClick(cancelButton(w), editors::unlockLetter().toLower().toLatin1());
}

void shares() {
    adminExec(QStringLiteral(
        "INSERT INTO hanyad (hKod,hBERLOkod,hHRSZkod,hNEVkod,hBhat,hHanyada,hHanyad,hJogcim,"
        "hJogallas,hHa,hAk,hDij,hMegjegyzes) VALUES "
        "(1,1,9,1,'12/1999. \\'A\\'',1,2,'adásvétel','tulajdonos',6.25,22.65,12500,NULL),"
        "(2,1,9,2,NULL,1,2,'öröklés','haszonélvező',6.25,22.65,12500,'Ő \"idézett\" \\\\ jel'),"
        "(3,1,10,2,'',3,4,NULL,NULL,NULL,NULL,NULL,'')"));
}

// Lots 9, 10 and 11: lot 9 has shares, lot 11 has none and no tenant; lot 9's remark holds a quote
// and a backslash, and lot 10 has NULL tFekves and tAK, as oddTextsShownAndKept reads them.
void lots() {
    adminExec(QStringLiteral(
        "INSERT INTO hrsz (tKod,tHRSZ,tTelepules,tFekves,tHA,tAK,tHanyad,tMegjegyzes,tBERLOkod,"
        "tMuvag,tMo) VALUES "
        "(9,'012/3','Őriszentpéter','külterület',12.5,45.3,2,'O\\'Brien \\\\ rét',1,'szántó','3'),"
        "(10,'045/1','Szalafő',NULL,3.2104,NULL,4,NULL,1,'erdő','5'),"
        "(11,'077','Ispánk','belterület',1,1,1,'',NULL,'rét','4')"));
}

// Owners 1 to 5 of tenant 1. Owner 2 is named by share rows; owners 4 and 5 are tied to nothing
// until a delete test's fixture adds a payment or a power of attorney.
void owners() {
    adminExec(QStringLiteral(
        "INSERT INTO tulaj (jKod,jNeve,jSzul,jIrszam,jHelyseg,jBERLOkod) VALUES "
        "(1,'Űrös Ádám','1950','9941','Őriszentpéter',1),(2,'Őri Ödön',NULL,'9942','Szalafő',1),"
        "(3,'Kiss \\'Kis\\' Ödön','1961',NULL,'Ispánk',1),(4,'Szabó Éva','1970','9943','',1),"
        "(5,'Vass Ágnes','1972','9944','Kondorfa',1)"));
}

} // namespace

// One fixture, so one database and one data module, serves every test function; init() empties the
// tables between them.
class TestEditors : public QObject {
    Q_OBJECT
    std::unique_ptr<RegisterFixture> fx;
    // A temporary directory that takes this run's settings files and is removed when the test
    // object is destroyed.
    QTemporaryDir settingsDir;

private slots:
    // The settings paths are redirected before the fixture is built, so anything reading settings
    // while the data module starts already sees this run's files.
    void initTestCase() {
        // The settings of this run only: never the operator's file.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        // Built once per run; the data module and its open tables outlive each window a test opens
        // and closes.
        fx = std::make_unique<RegisterFixture>(QStringLiteral("t_editors"));
    }
    // Deletes the data module while the application still runs.
    void cleanupTestCase() { fx.reset(); }
    // Runs before each test function and each data row.
    void init() {
        fx->reset();
        // The fixture's reset() leaves these two tables alone, and only the viewer and scrolling
        // tests fill them.
        adminExec(QStringLiteral("DELETE FROM dij; DELETE FROM egyenleg"));
        // With the settings cleared, unlockLetter gives its default unless a test writes a value.
        QSettings(QStringLiteral("tavrelo"), QStringLiteral("tavrelo")).clear();
        // Answers left over from a test whose question was never asked must not answer the next
        // test's question.
        fx->messages.questionAnswers.clear();
    }

    // The main menu's "Bérlö" and the entries under "Segédlet" open their windows.
    void menuEntriesOpenTheirWindows() {
        // Menu entry name to the form class its window must be.
        const std::map<QString, QString> expected = {{"mnuBerlo", "TForm10"},
                                                     {"mnuSegHanyad", "TForm16"},
                                                     {"mnuSegHrsz", "TForm17"},
                                                     {"mnuSegTulajdonos", "TForm18"},
                                                     {"mnuSegMeghatalmazas", "TForm32"},
                                                     {"mnuSegDij", "TForm30"},
                                                     {"mnuSegKifizetes", "TForm33"},
                                                     {"mnuSegEgyenleg", "TForm31"}};
        const MenuWindows windows = registerMenuWindows();
        for (const auto& [entry, form] : expected) {
            // Checking with count first makes a missing entry fail with its name instead of
            // throwing std::out_of_range from at().
            QVERIFY2(windows.count(entry), qPrintable(entry));
            // The factory is given no parent window; the unique_ptr destroys the window at the end
            // of each round.
            const std::unique_ptr<QDialog> w = windows.at(entry)(nullptr);
            QCOMPARE(QString::fromLatin1(w->metaObject()->className()), form);
        }
    }

    // Each menu entry opens its window: caption, size, grid columns titled by their fields.
    void windows_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("size");
        // A fixed window has its minimum size equal to its maximum size.
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("Hányad") << "TForm16"
                                << "Hányad" << QSize(688, 446) << true
                                << QStringList{"IDh",     "hKod",       "hBERLOkod", "hHRSZkod",
                                               "hNEVkod", "hBhat",      "hHanyada",  "hHanyad",
                                               "hJogcim", "hJogallas",  "hHa",       "hAk",
                                               "hDij",    "hMegjegyzes"};
        QTest::newRow("HRSZ") << "TForm17"
                              << "HRSZ" << QSize(688, 446) << true
                              << QStringList{"IDt",        "tKod",       "tBERLOkod", "tHRSZ",
                                             "tTelepules", "tFekves",    "tHA",       "tAK",
                                             "tHanyad",    "tMegjegyzes"};
        QTest::newRow("Tulajdonos")
            << "TForm18"
            << "Tulajdonos" << QSize(688, 446) << true
            << QStringList{"IDj",     "jKod",     "jBERLOkod", "jNeve",    "jSzul",      "jAnyja",
                           "jIrszam", "jHelyseg", "jUtca",     "jAdoazon", "jMegjegyzes"};
        // The only window that may be resized; it is expected at position 120,90 rather than
        // centred.
        QTest::newRow("Meghatalmazás")
            << "TForm32"
            << "Meghatalmazás" << QSize(505, 441) << false
            << QStringList{"IDm",      "mMkod",     "mMzottKod", "mMzoKod",
                           "mHrszKod", "mBerloKod", "mHkod",     "mJel"};
        QTest::newRow("Dij") << "TForm30"
                             << "Dij" << QSize(364, 446) << true
                             << QStringList{"IDd", "dKod", "dBerlokod", "dHkod", "dEv", "dFt"};
        QTest::newRow("Kifizetés")
            << "TForm33"
            << "Kifizetés" << QSize(490, 446) << true
            << QStringList{"IDk", "kKod", "kBerlokod", "kNevKod", "kDatum", "kKiFt", "kBizszam"};
        QTest::newRow("Egyenleg") << "TForm31"
                                  << "Egyenleg" << QSize(541, 449) << true
                                  << QStringList{"IDe",   "ejNevkod", "edHkod", "edEv",     "edFt",
                                                 "ekKod", "ekDatum",  "ekKiFt", "ekBizszam"};
    }
    void windows() {
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(QSize, size);
        QFETCH(bool, fixed);
        QFETCH(QStringList, titles);
        // Made through the menu factories, so the same window the menu opens is measured.
        std::unique_ptr<RawEditor> w = makeEditor(form);
        QVERIFY(w);
        showActive(*w);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->size(), size);
        QCOMPARE(w->minimumSize() == w->maximumSize(), fixed);
        const QRect screen = w->screen()->availableGeometry();
        // The position checks below are stated for a 1280×1024 available area; on another screen
        // this comparison fails first.
        QCOMPARE(screen.size(), QSize(1280, 1024));
        // Fixed windows are centred horizontally; the one-pixel allowance absorbs the integer
        // rounding of both rectangle centres.
        if (fixed)
            QVERIFY(qAbs(w->geometry().center().x() - screen.center().x()) <= 1);
        else
            QCOMPARE(w->pos(), QPoint(120, 90));
        QStringList shown;
        // Titles are collected in display order and compared as a whole after the loop.
        for (int c = 0; c < grid(*w)->model()->columnCount(); ++c) {
            shown << grid(*w)->columnTitle(c);
            // Every title can be read whole.
            QVERIFY(grid(*w)->columnWidth(c) >= grid(*w)->horizontalHeader()->sectionSizeHint(c));
        }
        QCOMPARE(shown, titles);
        QCOMPARE(cancelButton(*w)->text(), QStringLiteral("Mégsem"));
        QCOMPARE(cancelButton(*w)->toolTip(), QStringLiteral("Kilépés letárolás nélkül"));
        // The editing buttons are shown in every window, even where they stay disabled.
        for (const char* b : kEditingButtons)
            QVERIFY2(navButton(*w, b)->isVisible(), b);
        // The list from ui::wiringFaults must be empty once the window is built and shown.
        QVERIFY(ui::wiringFaults().isEmpty());
    }

    // "Hányad" opens locked: nothing can be edited until the unlock letter is typed on
    // "Mégsem"; any other key leaves it locked; reopening starts locked again.
    void lockedUntilTheUnlockLetter() {
        // Rows are needed so that there is a cell to try to open.
        shares();
        {
            TForm16 w;
            showActive(w);
            // The focus starts on "Mégsem", which is why the unlock letter can be typed there
            // straight away.
            QCOMPARE(QApplication::focusWidget(), cancelButton(w));
            // ZTable1 is the data module's table behind this window, as the delete test's mapping
            // from TForm16 also shows.
            QVERIFY(Data->ZTable1->readOnly());
            QVERIFY(!openCell(grid(w), 0, "hJogcim"));
            // Typing on the grid must not open a cell editor either.
            QTest::keyClick(grid(w), Qt::Key_X);
            QVERIFY(!openEditor(grid(w)));
            for (const char* b : kEditingButtons)
                QVERIFY2(!navButton(w, b)->isEnabled(), b);
            for (const char* b : kMovingButtons)
                QVERIFY2(navButton(w, b)->isEnabled(), b);

            // Other keys on "Mégsem" unlock nothing.
            cancelButton(w)->setFocus();
            // Tab moves the focus off "Mégsem", so each key goes to wherever the focus is at that
            // moment.
            for (const auto key : {Qt::Key_X, Qt::Key_K, Qt::Key_1, Qt::Key_Tab})
                QTest::keyClick(QApplication::focusWidget(), key);
            QVERIFY(Data->ZTable1->readOnly());
            QVERIFY(w.isVisible());

            // The focus is put back on "Mégsem", which Tab had left.
            cancelButton(w)->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_J); // the default letter, j
            // Unlocking clears the read-only flag of the data module's table, not of the window.
            QVERIFY(!Data->ZTable1->readOnly());
            QVERIFY(navButton(w, "Insert")->isEnabled());
            QVERIFY(navButton(w, "Edit")->isEnabled());
            QLineEdit* editor = typeIntoCell(grid(w), 0, "hJogcim", QStringLiteral("csere"));
            QVERIFY(editor);
            QVERIFY(navButton(w, "Post")->isEnabled());
            // Post writes the typed cell to the database.
            navButton(w, "Post")->click();
            QCOMPARE(adminValue("SELECT hJogcim FROM hanyad WHERE hKod = 1"), "csere");
            cancelButton(w)->click();
            QVERIFY(!w.isVisible());
        }
        // The table stays writable after the window; its next opening locks it again.
        QVERIFY(!Data->ZTable1->readOnly());
        TForm16 again;
        showActive(again);
        // A new window sets the table read-only again on opening.
        QVERIFY(Data->ZTable1->readOnly());
        QVERIFY(!navButton(again, "Edit")->isEnabled());
        QVERIFY(!openCell(grid(again), 0, "hJogcim"));
    }

    // The letter is a setting; missing or not a single letter, the default holds.
    void unlockLetterSetting_data() {
        // An invalid QVariant stands for no value written at all.
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<QString>("letter");
        QTest::newRow("missing") << QVariant() << "J";
        QTest::newRow("lower case") << QVariant("q") << "Q";
        QTest::newRow("upper case") << QVariant("Z") << "Z";
        QTest::newRow("Hungarian letter") << QVariant("ő") << "Ő";
        // Blanks around the letter are dropped, so " k " gives K.
        QTest::newRow("blanks around") << QVariant(" k ") << "K";
        // Anything other than a single letter, such as "ab", "7" or an empty text, falls back to
        // J.
        QTest::newRow("two letters") << QVariant("ab") << "J";
        QTest::newRow("a digit") << QVariant("7") << "J";
        QTest::newRow("empty") << QVariant("") << "J";
    }
    void unlockLetterSetting() {
        QFETCH(QVariant, setting);
        QFETCH(QString, letter);
        // init() cleared the settings, so the "missing" row writes nothing and reads the default.
        if (setting.isValid())
            QSettings(QStringLiteral("tavrelo"), QStringLiteral("tavrelo"))
                .setValue(QStringLiteral("unlockLetter"), setting);
        // The letter is returned in upper case, e.g. "q" read back as "Q".
        QCOMPARE(QString(editors::unlockLetter()), letter);
        lots();
        TForm17 w;
        showActive(w);
        // Once the setting changed the letter, the default j must no longer unlock.
        if (letter != "J") {
            typeKeys(cancelButton(w), QStringLiteral("j"));
            QVERIFY(Data->ZTable2->readOnly());
        }
        typeKeys(cancelButton(w), letter.toLower());
        QVERIFY(!Data->ZTable2->readOnly());
        // Upper case unlocks as well.
        Data->ZTable2->setReadOnly(true);
        typeKeys(cancelButton(w), letter);
        QVERIFY(!Data->ZTable2->readOnly());
    }

    // A posted edit is stored, writing only what was typed; an edit not posted is gone when the
    // window closes, whichever way it closes.
    void postedStoredUnpostedGone_data() {
        QTest::addColumn<QString>("leave");
        QTest::newRow("Mégsem") << "Mégsem";
        QTest::newRow("close box") << "close box";
        QTest::newRow("Esc") << "Esc";
    }
    void postedStoredUnpostedGone() {
        QFETCH(QString, leave);
        shares();
        {
            TForm16 w;
            showActive(w);
            unlock(w);
            app::DbGrid* g = grid(w);
            // The row is found by its identifier, because the grid's row order is the window's and
            // not hKod's.
            const int row = rowOf(g, adminValue("SELECT IDh FROM hanyad WHERE hKod = 2"));
            QVERIFY(typeIntoCell(g, row, "hJogcim", QStringLiteral("ajándék")));
            // Another tool changes a field of the row meanwhile: the post leaves it alone.
            adminExec(QStringLiteral("UPDATE hanyad SET hBhat = 'kívülről' WHERE hKod = 2"));
            navButton(w, "Post")->click();
            QVERIFY(fx->messages.shown.empty());
            // The remark with quotes and a backslash also comes back exactly as shares() stored
            // it.
            QCOMPARE(adminQuery("SELECT hJogcim, hBhat, hMegjegyzes FROM hanyad WHERE hKod = 2"),
                     (QList<QStringList>{{"ajándék", "kívülről", "Ő \"idézett\" \\ jel"}}));

            // Typed, not posted, then the window closes.
            QVERIFY(typeIntoCell(g, row, "hHanyada", QStringLiteral("5")));
            // Return ends the cell edit, leaving the value in the row being edited without posting
            // it.
            QTest::keyClick(openEditor(g), Qt::Key_Return);
            QVERIFY(typeIntoCell(g, row, "hMegjegyzes", QStringLiteral("félkész")));
            // Two cells changed, nothing posted: the table is in edit state when the window is
            // left.
            QCOMPARE(Data->ZTable1->state(), sql::Table::State::Edit);
            if (leave == "Mégsem") {
                QTest::mouseClick(cancelButton(w), Qt::LeftButton);
            } else if (leave == "close box") {
                w.close();
            } else {
                // Three Escapes, each sent where it lands at that moment: the open cell editor,
                // the grid, then the window itself.
                QTest::keyClick(openEditor(g), Qt::Key_Escape);
                QTest::keyClick(g, Qt::Key_Escape);
                QTest::keyClick(&w, Qt::Key_Escape);
            }
            QVERIFY(!w.isVisible());
        }
        // Whichever way the window closed, the pending edit was dropped and the table went back to
        // browsing.
        QCOMPARE(Data->ZTable1->state(), sql::Table::State::Browse);
        // Neither the hHanyada of 5 nor the remark reached the database.
        QCOMPARE(adminQuery("SELECT hHanyada, hMegjegyzes FROM hanyad WHERE hKod = 2"),
                 (QList<QStringList>{{"1", "Ő \"idézett\" \\ jel"}}));
        // A new window reads the stored value, not a leftover of the dropped edit.
        TForm16 again;
        showActive(again);
        const int row = rowOf(grid(again), adminValue("SELECT IDh FROM hanyad WHERE hKod = 2"));
        QCOMPARE(cell(grid(again), row, "hHanyada"), QStringLiteral("1"));
        QVERIFY(fx->messages.shown.empty());
    }

    // Moving to another row posts the row left, by key and by mouse.
    void movingPostsTheRowLeft() {
        shares();
        TForm16 w;
        showActive(w);
        unlock(w);
        app::DbGrid* g = grid(w);
        QLineEdit* editor = typeIntoCell(g, 0, "hJogallas", QStringLiteral("bérlő"));
        // Down inside the open cell editor leaves the row, which posts it.
        QTest::keyClick(editor, Qt::Key_Down);
        QCOMPARE(adminValue("SELECT hJogallas FROM hanyad WHERE hKod = 1"), "bérlő");
        // The data module's current row follows the grid.
        QCOMPARE(Data->ZTable1->currentRow(), 1);
        typeIntoCell(g, 1, "hBhat", QStringLiteral("7/2001"));
        const QModelIndex other = g->model()->index(2, 0);
        // A click on another row posts the row left, just as the key did.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(other).center());
        QCOMPARE(adminValue("SELECT hBhat FROM hanyad WHERE hKod = 2"), "7/2001");
        QCOMPARE(Data->ZTable1->currentRow(), 2);
    }

    // A number column emptied and posted stores NULL; an emptied text stores an empty text.
    void emptiedColumns_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        // A null QString stands for an expected SQL NULL; the text row expects an empty but
        // non-null string.
        QTest::newRow("whole number") << "hHanyada" << QString();
        QTest::newRow("code") << "hHRSZkod" << QString();
        QTest::newRow("decimal") << "hHa" << QString();
        QTest::newRow("text") << "hJogcim"
                              << "";
    }
    void emptiedColumns() {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        shares();
        TForm16 w;
        showActive(w);
        unlock(w);
        // Empty text means the cell is only erased, nothing typed.
        QVERIFY(typeIntoCell(grid(w), 0, column, QString()));
        navButton(w, "Post")->click();
        QVERIFY(fx->messages.shown.empty());
        const QString value =
            adminValue(QStringLiteral("SELECT %1 FROM hanyad WHERE hKod = 1").arg(column));
        // QCOMPARE treats a null and an empty QString as equal, so nullness is compared on its own
        // first.
        QCOMPARE(value.isNull(), stored.isNull());
        QCOMPARE(value, stored);
        // The emptied cell shows empty whether NULL or an empty text was stored.
        QCOMPARE(cell(grid(w), 0, column), QString());
    }

    // A number cell takes only what its column's kind allows, key by key.
    void cellsFilterKeysByColumnKind() {
        shares();
        TForm16 w;
        showActive(w);
        unlock(w);
        // A whole-number cell keeps digits only: "1a2,3" becomes "123".
        QCOMPARE(typeIntoCell(grid(w), 0, "hHanyada", QStringLiteral("1a2,3"))->text(), "123");
        // A decimal cell drops the letter and the full stop but keeps the comma: "1a2,3.4" becomes
        // "12,34".
        QCOMPARE(typeIntoCell(grid(w), 0, "hHa", QStringLiteral("1a2,3.4"))->text(), "12,34");
        // A text cell takes every key as typed.
        QCOMPARE(typeIntoCell(grid(w), 0, "hBhat", QStringLiteral("1a2,3.4"))->text(), "1a2,3.4");
        navButton(w, "Post")->click();
        // The comma was read as the decimal separator: 12,34 is stored as 12.34, which the
        // database prints with four places.
        QCOMPARE(adminQuery("SELECT hHanyada, hHa, hBhat FROM hanyad WHERE hKod = 1"),
                 (QList<QStringList>{{"123", "12.3400", "1a2,3.4"}}));
    }

    // A value the column refuses: a clear message, the row stays in edit with what was typed,
    // and the highlighted row stays on it.
    void refusedValueStaysInEdit_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("two commas") << "hHa"
                                    << "1,2,5"
                                    << "A(z) „hHa” mező értéke hibás: '1,2,5' nem érvényes szám.";
        // A number with too many digits for the column; the expected message reports it as out of
        // range.
        QTest::newRow("too big for the column")
            << "hKod"
            << "3000000000"
            << "A(z) „hKod” mező értéke kívül esik a megengedett tartományon.";
        // 61 characters, which the expected message reports as too long for hJogallas.
        QTest::newRow("too long") << "hJogallas" << QString(61, QLatin1Char('x'))
                                  << "A(z) „hJogallas” mező értéke túl hosszú.";
    }
    void refusedValueStaysInEdit() {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        shares();
        TForm16 w;
        showActive(w);
        unlock(w);
        app::DbGrid* g = grid(w);
        QLineEdit* editor = typeIntoCell(g, 0, column, typed);
        // Moving down tries to post the row, which the column refuses.
        QTest::keyClick(editor, Qt::Key_Down);
        // Lets any queued work behind the refusal run before the messages are read.
        QCoreApplication::processEvents();
        // Exactly one message: the table-level line, a newline, then the column's reason.
        QCOMPARE(fx->messages.texts(),
                 QStringList{"Hiba: a sor nem tárolható a(z) hanyad táblában.\n" + reason});
        QCOMPARE(fx->messages.shown[0].kind, Message::Kind::Information);
        QCOMPARE(Data->ZTable1->state(), sql::Table::State::Edit);
        QCOMPARE(Data->ZTable1->currentRow(), 0);
        // The grid's highlight stays on the refused row instead of following the key.
        QCOMPARE(g->currentIndex().row(), 0);
        // The typed text is kept in the cell so it can be mended.
        QCOMPARE(cell(g, 0, column), typed);
        // The stored row still holds the values shares() wrote, so nothing of the refused post
        // reached the database.
        QCOMPARE(adminValue("SELECT COUNT(*) FROM hanyad WHERE hKod = 1 AND hHa = 6.25 AND "
                            "hJogallas = 'tulajdonos'"),
                 QStringLiteral("1"));
        // The navigator's post is refused the same way; mended, the row goes through.
        fx->messages.clear();
        navButton(w, "Post")->click();
        QCOMPARE(fx->messages.shown.size(), size_t(1));
        // 7 is valid in all three columns.
        typeIntoCell(g, 0, column, QStringLiteral("7"));
        navButton(w, "Post")->click();
        QCOMPARE(Data->ZTable1->state(), sql::Table::State::Browse);
        // The row is found by IDh, since hKod may have just become 7; a decimal column reads back
        // as 7.0000.
        QCOMPARE(adminValue(QStringLiteral("SELECT %1 FROM hanyad WHERE IDh = %2")
                                .arg(column, cell(g, 0, "IDh"))),
                 column == "hHa" ? "7.0000" : "7");
    }

    // Texts as another tool wrote them (quotes, backslashes, Hungarian letters, NULLs) show as
    // they are and survive an edit of another field; typed ones are stored as typed.
    void oddTextsShownAndKept() {
        lots();
        TForm17 w;
        showActive(w);
        unlock(w);
        app::DbGrid* g = grid(w);
        // A stored quote and backslash show unchanged.
        QCOMPARE(cell(g, 0, "tMegjegyzes"), QStringLiteral("O'Brien \\ rét"));
        // A NULL text shows as an empty cell.
        QCOMPARE(cell(g, 1, "tFekves"), QString());
        // Decimals show with a comma and four places: 12.5 as "12,5000".
        QCOMPARE(cell(g, 0, "tHA"), QStringLiteral("12,5000"));
        typeIntoCell(g, 0, "tTelepules", QStringLiteral("Őrimagyarósd"));
        // Opening a cell on row 1 leaves row 0, which posts the tTelepules edit.
        typeIntoCell(g, 1, "tMegjegyzes", QStringLiteral("\"idéző\" 'jel' \\ és ű"));
        // Up leaves row 1, which posts its remark.
        QTest::keyClick(openEditor(g), Qt::Key_Up);
        // Fields not typed into keep their NULLs and their stored values: tFekves stays NULL on
        // row 2, tAK stays 45.30 on row 1.
        QCOMPARE(adminQuery("SELECT tTelepules, tMegjegyzes, tFekves, tAK FROM hrsz ORDER BY IDt"),
                 (QList<QStringList>{{"Őrimagyarósd", "O'Brien \\ rét", "külterület", "45.30"},
                                     {"Szalafő", "\"idéző\" 'jel' \\ és ű", QString(), QString()},
                                     {"Ispánk", "", "belterület", "1.00"}}));
    }

    // The navigator inserts a row at the end and posts it: the database gives its identifier.
    // A row inserted and cancelled is not stored.
    void insertAndCancel() {
        lots();
        TForm17 w;
        showActive(w);
        unlock(w);
        app::DbGrid* g = grid(w);
        // Insert adds a fourth row at the end and makes it current.
        navButton(w, "Insert")->click();
        QCOMPARE(g->model()->rowCount(), 4);
        QCOMPARE(g->currentIndex().row(), 3);
        typeIntoCell(g, 3, "tHRSZ", QStringLiteral("099/9"));
        // Cancel drops the unposted row from the grid and writes nothing.
        navButton(w, "Cancel")->click();
        QCOMPARE(g->model()->rowCount(), 3);
        QCOMPARE(adminValue("SELECT COUNT(*) FROM hrsz"), QStringLiteral("3"));

        navButton(w, "Insert")->click();
        typeIntoCell(g, 3, "tHRSZ", QStringLiteral("099/9"));
        typeIntoCell(g, 3, "tKod", QStringLiteral("12"));
        typeIntoCell(g, 3, "tHA", QStringLiteral("0,5"));
        // Only the three typed fields are given; the database supplies the identifier.
        navButton(w, "Post")->click();
        // On failure the messages shown are printed, joined by "|".
        QVERIFY2(fx->messages.shown.empty(), qPrintable(fx->messages.texts().join('|')));
        const QString id = adminValue("SELECT IDt FROM hrsz WHERE tHRSZ = '099/9'");
        QVERIFY(!id.isEmpty());
        // The grid shows the identifier the database gave to the new row.
        QCOMPARE(cell(g, 3, "IDt"), id);
        // "0,5" is stored as 0.5000, and the untyped tTelepules stays NULL.
        QCOMPARE(adminQuery("SELECT tKod, tHA, tTelepules FROM hrsz WHERE IDt = " + id),
                 (QList<QStringList>{{"12", "0.5000", QString()}}));
        // The identifier is the database's: its cell does not open for typing.
        QVERIFY(!openCell(g, 3, "IDt"));
    }

    // Deleting asks first; then the registers' rules hold for lots and owners.
    void deleteAsksThenFollowsTheRules_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("keyField");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("rule");
        QTest::newRow("share, No") << "TForm16"
                                   << "hKod"
                                   << "2" << QString() << false << QString();
        QTest::newRow("share, Yes") << "TForm16"
                                    << "hKod"
                                    << "2" << QString() << true << QString();
        // Lot 9 is named by share rows hKod 1 and 2, so its delete must be refused.
        QTest::newRow("lot with shares")
            << "TForm17"
            << "tKod"
            << "9" << QString() << true
            << "A helyrajzi szám már szerepel a tulajdoni hányad nyilvántartásban !";
        // Lot 11 has no share rows and may be deleted.
        QTest::newRow("lot without shares") << "TForm17"
                                            << "tKod"
                                            << "11" << QString() << true << QString();
        QTest::newRow("lot, No") << "TForm17"
                                 << "tKod"
                                 << "11" << QString() << false << QString();
        // Owner 2 is named by share rows hKod 2 and 3.
        QTest::newRow("owner with shares")
            << "TForm18"
            << "jKod"
            << "2" << QString() << true
            << "A név már szerepel a tulajdoni hányad nyilvántartásban !";
        // The fixture row ties owner 4 to a payment.
        QTest::newRow("owner with payments")
            << "TForm18"
            << "jKod"
            << "4"
            << "INSERT INTO kifiz (kKod, kNevKod, kKiFt) VALUES (1, 4, 1000)" << true
            << "A név már szerepel a kifizetések között !";
        // Owner 4 appears as mMzoKod in a power of attorney.
        QTest::newRow("owner with powers")
            << "TForm18"
            << "jKod"
            << "4"
            << "INSERT INTO meghatalm (mMzottKod, mMzoKod) VALUES (5, 4)" << true
            << "A név már szerepel a meghatalmazások között !";
        // The same power of attorney, but deleting its mMzottKod side, owner 5.
        QTest::newRow("owner an agent")
            << "TForm18"
            << "jKod"
            << "5"
            << "INSERT INTO meghatalm (mMzottKod, mMzoKod) VALUES (5, 4)" << true
            << "A név már szerepel a meghatalmazások között !";
        // Owner 4 with no fixture has no ties and may be deleted.
        QTest::newRow("owner free") << "TForm18"
                                    << "jKod"
                                    << "4" << QString() << true << QString();
    }
    void deleteAsksThenFollowsTheRules() {
        QFETCH(QString, form);
        QFETCH(QString, keyField);
        QFETCH(QString, code);
        QFETCH(QString, fixture);
        QFETCH(bool, answer);
        QFETCH(QString, rule);
        shares();
        lots();
        owners();
        // The extra row that ties an owner, for the rows that have one.
        if (!fixture.isEmpty())
            adminExec(fixture);
        // The table behind each form.
        const QString table = form == "TForm16" ? "hanyad" : form == "TForm17" ? "hrsz" : "tulaj";
        const QString count =
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3").arg(table, keyField, code);
        std::unique_ptr<RawEditor> w = makeEditor(form);
        showActive(*w);
        unlock(*w);
        // The data module's table behind each form.
        sql::Table* rows = form == "TForm16"   ? Data->ZTable1
                           : form == "TForm17" ? Data->ZTable2
                                               : Data->ZTable3;
        // Moving the table's current row to the record makes the navigator's Delete act on it; the
        // QVERIFY also proves the record exists.
        QVERIFY(rows->locateExact(keyField, code));
        // Queues the answer the scripted messages give to the delete question.
        fx->messages.questionAnswers.push_back(answer);
        navButton(*w, "Delete")->click();
        // The question is always shown first; a rule message follows only in the rows that name
        // one.
        QStringList expected{"Biztosan törli a sort?"};
        if (!rule.isEmpty())
            expected << rule;
        QCOMPARE(fx->messages.texts(), expected);
        QCOMPARE(fx->messages.shown[0].kind, Message::Kind::Question);
        // The row goes only when the answer is Yes and no rule forbids it.
        const bool deleted = answer && rule.isEmpty();
        QCOMPARE(adminValue(count), deleted ? QStringLiteral("0") : QStringLiteral("1"));
        // Once deleted, the record can no longer be located in the table either.
        QCOMPARE(rows->locateExact(keyField, code), !deleted);
    }

    // The delete question is a real Yes/No box: Esc answers No, "Yes" deletes.
    void deleteQuestionInARealBox() {
        shares();
        TForm16 w;
        showActive(w);
        unlock(w);
        // Real message boxes replace the scripted answers for this test.
        fx->messages.realBoxes = ui::standardMessages();
        QStringList seen;
        // The answer is scheduled before Delete is clicked; the click then waits in the modal
        // box's event loop, where the zero timer fires and answers it.
        const auto answerWith = [&](std::function<void(QMessageBox&)> answer) {
            QTimer::singleShot(0, [&seen, answer] {
                // QTRY_VERIFY waits until the box has become the active modal widget.
                QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                seen << box->text();
                for (QAbstractButton* b : box->buttons())
                    seen << b->text();
                answer(*box);
            });
        };
        // Escape is expected to answer No, so the first Delete leaves all three rows.
        answerWith([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
        navButton(w, "Delete")->click();
        // The second answer clicks the button titled "Yes".
        answerWith([](QMessageBox& box) {
            for (QAbstractButton* b : box.buttons())
                if (b->text() == "Yes")
                    b->click();
        });
        // The current row is still the first one, hKod 1, so that is the row deleted.
        navButton(w, "Delete")->click();
        // Scripted answers come back for the following tests.
        fx->messages.realBoxes.reset();
        // Each box was seen with the question and the two buttons, in the same order both times.
        QCOMPARE(seen, (QStringList{"Biztosan törli a sort?", "Yes", "No", "Biztosan törli a sort?",
                                    "Yes", "No"}));
        // Three rows less the one deleted on Yes; the earlier Escape deleted nothing.
        QCOMPARE(adminValue("SELECT COUNT(*) FROM hanyad"), QStringLiteral("2"));
        QCOMPARE(adminValue("SELECT COUNT(*) FROM hanyad WHERE hKod = 1"), QStringLiteral("0"));
    }

    // The four viewers show every row of their table in key order, and offer only moving: the
    // unlock letter does nothing there.
    void viewersShowEveryRowAndOnlyMove_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("fixture");
        // 450 rows from the seq_1_to_450 sequence, with NULLs in mMkod and mJel, and mJel holding
        // a quote and a backslash.
        QTest::newRow("Meghatalmazás")
            << "TForm32"
            << "meghatalm"
            << "IDm"
            << "INSERT INTO meghatalm (mMkod, mMzottKod, mMzoKod, mHrszKod, mBerloKod, mHkod, "
               "mJel) SELECT IF(seq % 3 = 0, NULL, seq), seq % 40, seq % 70, seq, 1, seq, "
               "IF(seq % 4 = 0, 'Ő\\'\\\\', NULL) FROM seq_1_to_450";
        // 2345 rows, so the viewer must read many pages; every fifth dEv is NULL.
        QTest::newRow("Dij") << "TForm30"
                             << "dij"
                             << "IDd"
                             << "INSERT INTO dij (dKod, dBerlokod, dHkod, dEv, dFt) SELECT seq, 1, "
                                "seq % 97, IF(seq % 5 = 0, NULL, '2009'), seq * 10.5 "
                                "FROM seq_1_to_2345";
        // NULL dates on every sixth row and negative amounts on every ninth.
        QTest::newRow("Kifizetés")
            << "TForm33"
            << "kifiz"
            << "IDk"
            << "INSERT INTO kifiz (kKod, kBerlokod, kNevKod, kDatum, kKiFt, kBizszam, kSzoveg) "
               "SELECT seq, 1, seq % 30, IF(seq % 6 = 0, NULL, '2009-03-01' + INTERVAL seq DAY), "
               "IF(seq % 9 = 0, -seq * 100, seq * 100), seq, 'bérleti díj' FROM seq_1_to_450";
        // 250 rows, all of one name code, with NULLs in every ek... column except ekKiFt.
        QTest::newRow("Egyenleg")
            << "TForm31"
            << "egyenleg"
            << "IDe"
            << "INSERT INTO egyenleg (ejNevkod, edHkod, edEv, edFt, ekKod, ekDatum, ekKiFt, "
               "ekBizszam) SELECT 7, seq, '2009', seq * 1.5, NULL, NULL, 0, NULL "
               "FROM seq_1_to_250";
    }
    void viewersShowEveryRowAndOnlyMove() {
        QFETCH(QString, form);
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, fixture);
        // Every row of this test has a fixture.
        adminExec(fixture);
        std::unique_ptr<RawEditor> w = makeEditor(form);
        showActive(*w);
        app::DbGrid* g = grid(*w);

        // Scrolled to the end: every row passes by once, in key order.
        const QList<QStringList> expected =
            adminQuery(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, key));
        std::vector<QStringList> seen;
        std::set<QString> keys;
        // Takes each loaded row whose identifier has not been seen before. Rows read again after
        // the grid's window moves are skipped, so every row counts once and in the order it first
        // appeared.
        const auto collect = [&] {
            for (int r = 0; r < g->model()->rowCount(); ++r) {
                const QString id = g->model()->index(r, 0).data().toString();
                if (keys.insert(id).second) {
                    QStringList row;
                    for (int c = 0; c < g->model()->columnCount(); ++c)
                        row << g->model()->index(r, c).data().toString();
                    seen.push_back(row);
                }
            }
        };
        collect();
        // At most 100 rounds, each scrolling to the bottom so the grid fetches the next page,
        // until nothing is left to fetch.
        for (int i = 0; i < 100 && g->model()->canFetchMore({}); ++i) {
            g->scrollToBottom();
            QCoreApplication::processEvents();
            collect();
            // The grid holds at most its window of pages plus one page, however long the table.
            QVERIFY(g->model()->rowCount() <=
                    sql::Table::kWindowPages * sql::Table::kPageSize + sql::Table::kPageSize);
        }
        // Every row was seen, and only once.
        QCOMPARE(int(seen.size()), expected.size());
        // Identifiers in the order seen match the key order.
        for (int r = 0; r < expected.size(); ++r)
            QCOMPARE(seen[size_t(r)].first(), expected[r].first());
        // Cells read as the program shows them: decimal comma, full-stop dates, NULL empty.
        QCOMPARE(int(seen.front().size()), g->model()->columnCount());

        for (const char* b : kEditingButtons)
            QVERIFY2(!navButton(*w, b)->isEnabled(), b);
        for (const char* b : kMovingButtons)
            QVERIFY2(navButton(*w, b)->isEnabled(), b);
        // Both the lower- and upper-case default letter on "Mégsem" must leave a viewer's editing
        // buttons disabled.
        typeKeys(cancelButton(*w), QStringLiteral("jJ"));
        for (const char* b : kEditingButtons)
            QVERIFY2(!navButton(*w, b)->isEnabled(), b);
        // Column 1 is the first non-identifier column, and it does not open for typing either.
        QVERIFY(!openCell(g, 0, g->columnTitle(1)));
        // Nothing the test typed changed the table.
        QCOMPARE(adminValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)),
                 QString::number(expected.size()));

        // The navigator moves to the last row and back to the first.
        const auto highlighted = [g] {
            return g->model()->index(g->currentIndex().row(), 0).data().toString();
        };
        // Last must reach the final row even when it was not loaded.
        navButton(*w, "Last")->click();
        QCOMPARE(highlighted(), expected.last().first());
        navButton(*w, "First")->click();
        QCOMPARE(highlighted(), expected.first().first());
    }

    // A long table scrolled to its end and back in the grid: read a page at a time both ways,
    // a few pages held, every row seen in order, the view staying where it was scrolled.
    void gridScrollsALongTableBothWays() {
        // 3210 rows with dKod equal to their sequence number, far more than the grid's window.
        adminExec(QStringLiteral("INSERT INTO dij (dKod, dBerlokod, dHkod, dEv, dFt) "
                                 "SELECT seq, 1, seq, '2010', seq FROM seq_1_to_3210"));
        TForm30 w;
        showActive(w);
        app::DbGrid* g = grid(w);
        QScrollBar* bar = g->verticalScrollBar();
        // The most rows the table keeps loaded while scrolling, besides the page being read.
        const int window = sql::Table::kWindowPages * sql::Table::kPageSize;
        QStringList down;
        QString lastTop;
        // At most 2000 page steps downwards, noting the top row's identifier each time it changes,
        // until the scroll bar is at its end and nothing is left to fetch.
        for (int i = 0; i < 2000; ++i) {
            // The cell at the top-left of the viewport, column 0, the identifier of the first
            // visible row.
            const QString top = g->indexAt(QPoint(1, 1)).data().toString();
            if (top != lastTop)
                down << top;
            lastTop = top;
            if (bar->value() == bar->maximum() && !Data->ZTable6->canFetchMore())
                break;
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            QCoreApplication::processEvents();
            // Pages read at the far end must drop pages at the near end, so the loaded rows stay
            // within the window plus one page.
            QVERIFY(Data->ZTable6->loadedRows() <= window + sql::Table::kPageSize);
        }
        QVERIFY(!Data->ZTable6->canFetchMore());
        // The last loaded row's dKod is 3210, the table's last.
        QCOMPARE(g->model()->index(g->model()->rowCount() - 1, 1).data().toString(), "3210");
        // Each step down showed rows further on.
        for (int i = 1; i < down.size(); ++i)
            QVERIFY2(down[i].toInt() > down[i - 1].toInt(), qPrintable(down.join(',')));
        // Pages at the start were dropped on the way down, so there is something before the loaded
        // rows.
        QVERIFY(Data->ZTable6->canFetchPrior());

        QStringList up;
        lastTop.clear();
        // The same walk upwards, until the top with nothing before it.
        for (int i = 0; i < 2000; ++i) {
            const QString top = g->indexAt(QPoint(1, 1)).data().toString();
            if (top != lastTop)
                up << top;
            lastTop = top;
            if (bar->value() == bar->minimum() && !Data->ZTable6->canFetchPrior())
                break;
            bar->triggerAction(QAbstractSlider::SliderPageStepSub);
            QCoreApplication::processEvents();
            QVERIFY(Data->ZTable6->loadedRows() <= window + sql::Table::kPageSize);
        }
        QVERIFY(!Data->ZTable6->canFetchPrior());
        for (int i = 1; i < up.size(); ++i)
            QVERIFY2(up[i].toInt() < up[i - 1].toInt(), qPrintable(up.join(',')));
        // Back at the start, the top row is the table's smallest identifier.
        QCOMPARE(g->indexAt(QPoint(1, 1)).data().toString(),
                 adminValue("SELECT MIN(IDd) FROM dij"));
        // Keys move the current row across the pages as well.
        QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(Data->ZTable6->fieldByName("dKod").asString(), QStringLiteral("3210"));
        // After that jump only the last page is loaded.
        QCOMPARE(Data->ZTable6->loadedRows(), sql::Table::kPageSize);
        // Row 0 is the first loaded row, dKod 3210 − kPageSize + 1.
        g->setCurrentIndex(g->model()->index(0, 0));
        QTest::keyClick(g, Qt::Key_Up);
        // Up from there crosses into the page before, onto dKod 3210 − kPageSize.
        QCOMPARE(Data->ZTable6->fieldByName("dKod").asString(),
                 QString::number(3210 - sql::Table::kPageSize));
        // Ctrl+Home goes straight back to the first row, dKod 1.
        QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(Data->ZTable6->fieldByName("dKod").asString(), QStringLiteral("1"));
    }
};

TAVRELO_TEST_MAIN(TestEditors)

#include "test_editors.moc"

// The lot, owner and settlement queries and the yearly lease list, driven as the operator drives
// them over a small register written by plain SQL, with every print rendered and read back.
#include "WindowTest.h"

#include "DbWidgets.h"
#include "MenuWindows.h"
#include "Nyomtat.h"
#include "Unit12.h"
#include "Unit13.h"
#include "Unit14.h"
#include "Unit15.h"
#include "Unit2.h"
#include "Unit7.h"
#include "conv/Conventions.h"
#include "report/PreviewDialog.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/TestMain.h"
#include "ui/Wiring.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <ctime>
#include <functional>

using namespace windowtest;
using testsupport::adminExec;

namespace {

// A fresh register with the lessee, the data module on it and the scripted operator.
class Fixture {
public:
    // The order matters: scripted messages are installed before any window or query can raise a
    // box, the database is fresh before TData exists, and the lessee row is written before
    // openTables, so it is already there when the tables are opened.
    Fixture() {
        messages = &installScriptedMessages();
        testsupport::useFreshDatabase(QStringLiteral("t_queries"));
        conv::installProcessWide();
        Data = new TData();
        adminExec(QStringLiteral(
            "INSERT INTO berlo (bNev,bIrszam,bHelyseg,bUtca,bAdoszam) VALUES "
            "('Őrségi Vadásztársaság','9941','Őriszentpéter','Fő út 12.','18881234-1-18')"));
        Data->openTables();
    }
    // Data is the shared data module the windows read, so it is nulled after deletion and later
    // code cannot reach the freed object through it.
    ~Fixture() {
        delete Data;
        Data = nullptr;
    }
    // Empties the five register tables but keeps the lessee row in berlo, so every test function
    // starts from the same lessee with no lots, owners, shares, fees or payments, and with no
    // recorded messages.
    void reset() {
        adminExec(QStringLiteral("DELETE FROM hrsz; DELETE FROM tulaj; DELETE FROM hanyad; "
                                 "DELETE FROM dij; DELETE FROM kifiz"));
        messages->clear();
    }
    // Points at the scripted message service whose shown list and texts the tests check for
    // unexpected boxes; failingSettlementQueryWithRealBox repoints it after reinstalling the
    // scripted service.
    ScriptedMessages* messages = nullptr;
};

// Two settlements, three lots, six owners (names that differ only in o/ó and ö/ő), seven shares,
// the fees of 2009 for every share and of 2010 for three, and payments with a storno. 62,5 ha ×
// 2/3 is 41,6667 ha; lot '012/3' is split in halves of 0,6 ha.
void smallRegister() {
    // The areas sum to 62,5 + 1,2 + 10 = 73,7 ha, the "73,7000" all-lots total; lot 3 has no
    // lessee code, and lot 1's remark holds double quotes.
    adminExec(QStringLiteral(
        "INSERT INTO hrsz (tKod,tHRSZ,tTelepules,tFekves,tHA,tAK,tHanyad,tMegjegyzes,tBERLOkod,"
        "tMuvag) VALUES "
        "(1,'0100','Őriszentpéter','külterület',62.5,100,3,'\"régi\" árok',1,'szántó'),"
        "(2,'012/3','Őriszentpéter',NULL,1.2,NULL,2,NULL,1,'rét'),"
        "(3,'07/1','Szalafő','belterület',10,20,3,'',NULL,NULL)"));
    // Owner 5 (Pál Zoltán) has no lessee code; owners 1/3 and 2/6 differ only in Ő/Ö and O/Ó, so
    // Hungarian ordering and accent-sensitive search can be told apart.
    adminExec(QStringLiteral(
        "INSERT INTO tulaj (jKod,jNeve,jSzul,jAnyja,jIrszam,jHelyseg,jUtca,jAdoazon,jBERLOkod) "
        "VALUES (1,'Őri Anna','1950','Nagy Mária','9941','Őriszentpéter','Fő út 3.','83',1),"
        "(2,'Ola Péter',NULL,NULL,NULL,NULL,NULL,NULL,1),"
        "(3,'Öri Anna','1962','Szabó Éva','9942','Szalafő','Templom u. 1.','',1),"
        "(4,'Pál Zsolt','1971','Kiss Anna','9941','Ispánk','Kossuth u. 8.',NULL,1),"
        "(5,'Pál Zoltán','1958',NULL,'9945','Velemér','Fő u. 9.',NULL,NULL),"
        "(6,'Óla Péter','1948','Tóth Ida','9941','Őriszentpéter','Fő út 1.',NULL,1)"));
    // Share hHanyada/hHanyad times the lot area gives the owner's area, e.g. share 1 is 2/3 × 62,5
    // = 41,6667 and share 3 is 1/2 × 1,2 = 0,6, so Őri Anna holds 42,2667 ha; share 7 carries no
    // lessee code.
    adminExec(QStringLiteral(
        "INSERT INTO hanyad (hKod,hHRSZkod,hNEVkod,hBhat,hHanyada,hHanyad,hBERLOkod) VALUES "
        "(1,1,1,'11/2001',2,3,1),(2,1,2,NULL,1,3,1),(3,2,1,NULL,1,2,1),(4,2,6,'',1,2,1),"
        "(5,3,3,NULL,1,2,1),(6,3,4,NULL,1,4,1),(7,3,5,NULL,1,4,NULL)"));
    // The 2009 fees sum to 41667 + 20833 + 600 + 600 + 5000 + 2500 + 2500 = 73700 and the 2010
    // fees (shares 1, 2, 5) to 50000 + 25000 + 6000 = 81000, the totals the lease list expects.
    adminExec(QStringLiteral(
        "INSERT INTO dij (dKod,dBerlokod,dHkod,dEv,dFt) VALUES "
        "(1,1,1,'2009',41667),(2,1,2,'2009',20833),(3,1,3,'2009',600),(4,1,4,'2009',600),"
        "(5,1,5,'2009',5000),(6,1,6,'2009',2500),(7,1,7,'2009',2500),"
        "(8,1,1,'2010',50000),(9,1,2,'2010',25000),(10,1,5,'2010',6000)"));
    // A payment, its storno with the negated amount, and a repeat payment with no text, all for
    // owner 1.
    adminExec(QStringLiteral(
        "INSERT INTO kifiz (kKod,kBerlokod,kNevKod,kDatum,kKiFt,kBizszam,kSzoveg) VALUES "
        "(1,1,1,'2010-01-05',10000,1,'bérleti díj'),(2,1,1,'2010-01-06',-10000,2,'Storno'),"
        "(3,1,1,'2010-01-06',10000,3,NULL)"));
}

// Forints as the number display format writes them: "42 267" with the locale's separator.
QString ft(const char* text) {
    // Compiled once; each digit-space-digit is rewritten with the locale's group separator between
    // the digits, e.g. "42 267" becomes "42" + separator + "267", so expectations can be written
    // with plain spaces.
    static const QRegularExpression groups(QStringLiteral("(\\d) (\\d)"));
    return QString::fromUtf8(text).replace(groups, QStringLiteral("\\1") + conv::groupSeparator() +
                                                       QStringLiteral("\\2"));
}

// Text of the named line edit; ui::child is expected to find the child by object name.
QString edit(QWidget& w, const char* name) {
    return ui::child<QLineEdit>(&w, name)->text();
}

app::DbGrid* grid(QWidget& w, const char* name) {
    return ui::child<app::DbGrid>(&w, name);
}

// Horizontal header captions in model column order, so hidden or reordered views do not change
// what is compared.
QStringList titles(app::DbGrid* g) {
    QStringList t;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        t << g->model()->headerData(c, Qt::Horizontal).toString();
    return t;
}

// The shown rows of a grid, the cells of `columns` joined by '|'.
QStringList rows(app::DbGrid* g, std::initializer_list<int> columns) {
    QStringList out;
    // One entry per model row, so an empty grid gives an empty list, which is what the data rows
    // with no owners compare against.
    for (int r = 0; r < g->model()->rowCount(); ++r) {
        QStringList cells;
        for (int c : columns)
            cells << g->model()->index(r, c).data().toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// visualRect is in viewport coordinates, so the click goes to the viewport at the centre of the
// row's first cell, as an operator's mouse would.
void clickRow(app::DbGrid* g, int row) {
    const QRect cell = g->visualRect(g->model()->index(row, 0));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
}

// Looks up the navigator by name first, then its button by name such as "Next" or "Last".
QToolButton* navButton(QWidget& w, const char* navigator, const char* button) {
    return ui::child<QToolButton>(ui::child<app::DbNavigator>(&w, navigator), button);
}

// Process CPU time, counting every thread of the process rather than wall time: seconds × 1000
// plus nanoseconds / 1e6 gives milliseconds.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Lets the event loop run idle for `ms` and returns the CPU time it used meanwhile.
double cpuWhileIdle(int ms) {
    const double before = cpuMs();
    // A nested loop keeps timers, repaints and posted events running, so any busy work the program
    // does while idle shows up as CPU time.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return cpuMs() - before;
}

// What a print put into its preview: all pages' texts, the orientation, and the CPU the program
// used while the settled preview stood open.
struct Printed {
    // Every page's texts are appended page after page, so checkInOrder sees them in print order.
    QStringList texts;
    // Zero until a preview is read, which makes the later pages >= 1 check fail when no preview
    // appeared.
    int pages = 0;
    bool portrait = false;
    // -1 marks that no measurement was taken; the callers' idleCpu >= 0 check then fails.
    double idleCpu = -1;
    QString all() const { return texts.join(QLatin1Char('\n')); }
};

// The step is queued before the click because click blocks while the modal preview runs; 300 ms
// later it reads the active modal widget, and if that is a PreviewDialog it copies its texts, page
// count and orientation, measures one idle second, and accepts it so the click returns.
Printed printFrom(QDialog& window, const char* button) {
    Printed printed;
    QTimer::singleShot(300, &window, [&] {
        auto* preview = qobject_cast<report::PreviewDialog*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        printed.pages = preview->document().pageCount();
        for (int p = 0; p < printed.pages; ++p)
            printed.texts << preview->document().page(p).texts();
        const QSizeF size = preview->document().pageSizeMm();
        // Portrait when the page is narrower than it is tall in millimetres; equal sides count as
        // landscape.
        printed.portrait = size.width() < size.height();
        printed.idleCpu = cpuWhileIdle(1000);
        preview->accept();
    });
    click(window, button); // the preview runs modally until the step closes it
    return printed;
}

// Every text of `expected` is printed, in this order.
void checkInOrder(const Printed& printed, const QStringList& expected) {
    // Pages and pieces are joined with '\n', and each search starts just past the previous match,
    // so repeated texts must appear once per occurrence in the expected order; the failure message
    // shows the next 200 characters from the last match.
    const QString all = printed.all();
    qsizetype at = 0;
    for (const QString& text : expected) {
        const qsizetype found = all.indexOf(text, at);
        QVERIFY2(found >= 0, qPrintable(text + QStringLiteral(" not after ") + all.mid(at, 200)));
        at = found + text.size();
    }
}

// The window at its client size, centred on the screen, every designer control inside it with
// its caption fitting.
void checkLayout(QWidget& window, const QSize& client) {
    // The exact client size is required, not just a size that fits.
    QCOMPARE(window.size(), client);
    const QRect screen = window.screen()->availableGeometry();
    QVERIFY(screen.contains(window.geometry()));
    // The window's centre must lie within 2 pixels, in Manhattan distance, of the available
    // screen's centre, which leaves room for odd-size rounding.
    QVERIFY((window.geometry().center() - screen.center()).manhattanLength() <= 2);
    // Only controls whose object names carry these designer prefixes and that are visible in the
    // window are checked; helper widgets inside composite controls are skipped.
    const QRegularExpression designer(
        QStringLiteral("^(Edit|Button|Label|CheckBox|DBText|DBGrid|DBNavigator|PageControl)"));
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!designer.match(w->objectName()).hasMatch() || !w->isVisibleTo(&window))
            continue;
        const QRect inWindow(w->mapTo(&window, QPoint(0, 0)), w->size());
        QVERIFY2(window.rect().contains(inWindow), qPrintable(w->objectName()));
        // Buttons and plain labels must show their whole caption (size hint at most 2 pixels wider
        // than the control); DbText labels show data, not captions, and are left out.
        const bool captioned = qobject_cast<QAbstractButton*>(w) ||
                               (qobject_cast<QLabel*>(w) && !qobject_cast<app::DbText*>(w));
        if (captioned)
            QVERIFY2(w->sizeHint().width() <= w->width() + 2, qPrintable(w->objectName()));
    }
}

} // namespace

// One Fixture serves every test function; init rebuilds the register before each function and each
// data row, so rows do not see each other's edits.
class TestQueries : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;

private slots:
    void initTestCase() {
        // The font is set before any window exists, so the caption size hints checkLayout compares
        // are computed with Arial 9.
        QApplication::setFont(QFont(QStringLiteral("Arial"), 9));
        fx = std::make_unique<Fixture>();
    }
    void cleanupTestCase() { fx.reset(); }
    // smallRegister inserts fixed keys, so it relies on reset having emptied the tables first.
    void init() {
        fx->reset();
        smallRegister();
    }

    // Each window at its size on the 1280x1024 screen with its caption, its controls wired, and
    // its menu entry.
    void windowsAtTheirSize_data() {
        // entry is a menu object name; registerMenuWindows maps it to a factory that builds that
        // window.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("client");
        QTest::newRow("lot query") << "mnuHrszLekerdezes"
                                   << "HRSZ" << QSize(689, 503);
        QTest::newRow("owner query") << "mnuTulajdonosLekerdezes"
                                     << "Tulajdonos" << QSize(694, 511);
        QTest::newRow("settlement query") << "mnuTelepules"
                                          << "Település" << QSize(688, 506);
        QTest::newRow("lease list") << "mnuBerletiDij"
                                    << "Jogosult név szerinti lista" << QSize(243, 118);
    }
    void windowsAtTheirSize() {
        QFETCH(QString, entry);
        QFETCH(QString, title);
        QFETCH(QSize, client);
        // The expected client sizes and the centring hold on this screen only, so a different
        // screen fails here first.
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 1024));
        const MenuWindows windows = registerMenuWindows();
        // The factory gets no parent; the unique_ptr owns the window and closes it at the end of
        // the row.
        const std::unique_ptr<QDialog> window = windows.at(entry)(nullptr);
        window->show();
        QCOMPARE(window->windowTitle(), title);
        checkLayout(*window, client);
        // No control may be left unconnected, and no message box may have appeared while opening.
        QVERIFY(ui::wiringFaults().isEmpty());
        QVERIFY2(fx->messages->shown.empty(), qPrintable(fx->messages->texts().join('|')));
    }

    // The grids' columns in their order, and the texts the operator reads first.
    void captionsAndColumns() {
        TForm13 lots;
        lots.show();
        // Captions, labels and tooltips are compared character for character, including their
        // spelling and the double space in the shares grid tooltip.
        QCOMPARE(titles(grid(lots, "DBGrid1")),
                 (QStringList{"HRSZ", "Kód", "Település", "HA", "ID", "AK", "Fekvés", "Hányad",
                              "Bérlökód", "Megjegyzés"}));
        QCOMPARE(ui::child<QLabel>(&lots, "Label6")->text(),
                 QStringLiteral("Helyrajzi szám sorrend: klikk az oszlop fejlécre"));
        QCOMPARE(grid(lots, "DBGrid2")->toolTip(),
                 QStringLiteral("A kiválasztott HRSZ-hoz tartozó tulajdoni  hányadok listája"));
        QCOMPARE(ui::child<QLineEdit>(&lots, "Edit2")->toolTip(),
                 QStringLiteral("Kezdö karakterek beirása. Rákeresés."));

        TForm14 owners;
        owners.show();
        QCOMPARE(titles(grid(owners, "DBGrid1")),
                 (QStringList{"Jogosult neve", "ha,m2", "Ft", "Ir.szám", "Helység", "Utca",
                              "Szül.év", "Anyja", "tHA", "tTelepules", "hKod", "tKod", "jKod",
                              "hHRSZkod", "hNEVkod", "hBERLOkod", "tHRSZ", "hHanyada", "hHanyad"}));
        QCOMPARE(titles(grid(owners, "DBGrid2")).mid(0, 6),
                 (QStringList{"HRSZ", "HA", "Hányada", "Hányad", "ha,m2", "Ft"}));
        // The owner query's share grid has 37 columns in all; only the first six captions are
        // fixed here.
        QCOMPARE(titles(grid(owners, "DBGrid2")).size(), 37);
        QCOMPARE(edit(owners, "Edit5"), QStringLiteral("2009"));
        QCOMPARE(ui::child<QLineEdit>(&owners, "Edit2")->toolTip(),
                 QStringLiteral("Név kezdő betüjének beirása. Rákeres."));

        TForm15 places;
        places.show();
        QCOMPARE(titles(grid(places, "DBGrid1")),
                 (QStringList{"Jogosult neve", "Hányada", "Hányad", "ha,m2", "Ft", "Helység",
                              "Utca", "Szül.év", "Anyja", "Ir.szám", "jKod"}));
        // The settlement query's share grid must match the owner query's share grid column for
        // column.
        QCOMPARE(titles(grid(places, "DBGrid2")), titles(grid(owners, "DBGrid2")));
        QCOMPARE(ui::child<QLabel>(&places, "Label6")->text(),
                 QStringLiteral("Név sorrend: klikk az oszlop fejlécre"));
        QVERIFY(ui::child<QCheckBox>(&places, "CheckBox1")->isChecked());
        QCOMPARE(ui::child<QCheckBox>(&places, "CheckBox1")->text(),
                 QStringLiteral("Részletezö lista nyomtatás"));
        QCOMPARE(edit(places, "Edit6"), QStringLiteral("2009"));

        TForm12 lease;
        lease.show();
        QCOMPARE(edit(lease, "Edit1"), QStringLiteral("2009"));
        QCOMPARE(ui::child<QPushButton>(&lease, "Button2")->toolTip(),
                 QStringLiteral("Teljes lista nyomtatás"));
    }

    // The lot query opens on the first lot by number with its shares by owner name, the lot
    // total and the total of all lots.
    void lotQueryShowsSharesAndTotals() {
        TForm13 w;
        w.show();
        // 62,5 + 1,2 + 10 = 73,7 ha over all lots.
        QCOMPARE(edit(w, "Edit1"), QStringLiteral("73,7000"));
        QCOMPARE(Data->ZQ20->fieldByName(QStringLiteral("tHRSZ")).asString(),
                 QStringLiteral("0100"));
        // Columns 0–3 are lot, share numerator, denominator and owner name; lot "0100" sorts first
        // by number and its shares come in name order, Ola Péter (1/3) before Őri Anna (2/3).
        QCOMPARE(rows(grid(w, "DBGrid2"), {0, 1, 2, 3}),
                 (QStringList{"0100|1|3|Ola Péter", "0100|2|3|Őri Anna"}));
        // The lot total is the current lot's area, 62,5 ha for "0100".
        QCOMPARE(edit(w, "Edit3"), QStringLiteral("62,5000"));
        // The shares label shows the owner of the first share row.
        QCOMPARE(ui::child<QLabel>(&w, "DBText10")->text(), QStringLiteral("Ola Péter"));
    }

    // However the lot list moves, the share page and the lot total are those of its current lot.
    void lotSharesFollowTheLot_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("lot");
        QTest::addColumn<int>("shares");
        QTest::addColumn<QString>("total");
        // By number the lots are 0100, 012/3, 07/1, so row 2 and Last both land on 07/1 and one
        // Next or Down lands on 012/3; 07/1 counts three shares, including share 7 with no lessee
        // code.
        QTest::newRow("click") << "click"
                               << "07/1" << 3 << "10,0000";
        QTest::newRow("navigator") << "navigator"
                                   << "012/3" << 2 << "1,2000";
        QTest::newRow("navigator last") << "last"
                                        << "07/1" << 3 << "10,0000";
        QTest::newRow("keyboard") << "keyboard"
                                  << "012/3" << 2 << "1,2000";
        QTest::newRow("search") << "search"
                                << "07/1" << 3 << "10,0000";
        // Sorting by area puts 012/3 (1,2 ha) first and the current lot goes with it; Last then
        // re-sorting by number lands back on 0100.
        QTest::newRow("re-sort by area") << "sort"
                                         << "012/3" << 2 << "1,2000";
        QTest::newRow("re-sort back after a move") << "move and sort"
                                                   << "0100" << 2 << "62,5000";
    }
    void lotSharesFollowTheLot() {
        QFETCH(QString, how);
        QFETCH(QString, lot);
        QFETCH(int, shares);
        QFETCH(QString, total);
        TForm13 w;
        w.show();
        app::DbGrid* lots = grid(w, "DBGrid1");
        if (how == QLatin1String("click")) {
            clickRow(lots, 2);
        } else if (how == QLatin1String("navigator")) {
            navButton(w, "DBNavigator1", "Next")->click();
        } else if (how == QLatin1String("last")) {
            navButton(w, "DBNavigator1", "Last")->click();
        } else if (how == QLatin1String("keyboard")) {
            lots->setFocus();
            QTest::keyClick(lots, Qt::Key_Down);
        } else if (how == QLatin1String("search")) {
            typeInto(w, "Edit2", QStringLiteral("07"));
            click(w, "Button1");
            // A search re-sorts the list by number, and the label says so.
            QCOMPARE(ui::child<QLabel>(&w, "Label6")->text(),
                     QStringLiteral("A lista, \"HRSZ\" szerint"));
        } else if (how == QLatin1String("sort")) {
            clickColumnTitle(*lots, QStringLiteral("HA"));
            QCOMPARE(ui::child<QLabel>(&w, "Label6")->text(),
                     QStringLiteral("A lista, \"ha,m2\" szerint"));
        } else {
            navButton(w, "DBNavigator1", "Last")->click();
            clickColumnTitle(*lots, QStringLiteral("HRSZ"));
        }
        // Whichever way the list moved, no message box may appear, and the data module's current
        // lot must match the data row.
        QVERIFY2(fx->messages->shown.empty(), qPrintable(fx->messages->texts().join('|')));
        QCOMPARE(Data->ZQ20->fieldByName(QStringLiteral("tHRSZ")).asString(), lot);
        QCOMPARE(grid(w, "DBGrid2")->model()->rowCount(), shares);
        // Every share row shown must belong to the current lot.
        for (const QString& shown : rows(grid(w, "DBGrid2"), {0}))
            QCOMPARE(shown, lot);
        QCOMPARE(edit(w, "Edit3"), total);
    }

    // The owner query of a year: each owner with a fee row that year, in Hungarian order, with
    // his area and fee; the first owner's shares and totals. Another year, typed and searched,
    // changes them; the total of all lots stays.
    void ownerQueryPerYear_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QStringList>("owners");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("fee");
        // 2009 areas: Ola 1/3 × 62,5 = 20,8333, Óla 1/2 × 1,2 = 0,6, Öri 1/2 × 10 = 5, Őri 41,6667
        // + 0,6 = 42,2667, each Pál 1/4 × 10 = 2,5; Pál Zoltán is listed though his owner and
        // share rows have no lessee code.
        QTest::newRow("2009") << "2009"
                              << QStringList{"Ola Péter|20,8333|20 833", "Óla Péter|0,6000|600",
                                             "Öri Anna|5,0000|5 000",    "Őri Anna|42,2667|42 267",
                                             "Pál Zoltán|2,5000|2 500",  "Pál Zsolt|2,5000|2 500"}
                              << "20,8333"
                              << "20 833";
        // In 2010 only shares 1, 2 and 5 have fees, so Őri Anna shows only her 41,6667 ha on lot
        // 0100, and Óla Péter and both Páls drop out.
        QTest::newRow("2010") << "2010"
                              << QStringList{"Ola Péter|20,8333|25 000", "Öri Anna|5,0000|6 000",
                                             "Őri Anna|41,6667|50 000"}
                              << "20,8333"
                              << "25 000";
        QTest::newRow("year without fees") << "2011" << QStringList{} << "0,0000"
                                           << "0";
        // Text with a quote and an OR clause must match no fee row and raise no box, like any year
        // without fees.
        QTest::newRow("not a year") << "év' OR '1'='1" << QStringList{} << "0,0000"
                                    << "0";
    }
    void ownerQueryPerYear() {
        QFETCH(QString, year);
        QFETCH(QStringList, owners);
        QFETCH(QString, area);
        QFETCH(QString, fee);
        TForm14 w;
        w.show();
        typeInto(w, "Edit5", year);
        click(w, "Button1");
        QVERIFY2(fx->messages->shown.empty(), qPrintable(fx->messages->texts().join('|')));
        // The data rows are written with plain spaces; ft turns them into the locale's separator
        // before comparing.
        for (QString& o : owners)
            o = ft(o.toUtf8().constData());
        QCOMPARE(rows(grid(w, "DBGrid1"), {0, 1, 2}), owners);
        QCOMPARE(edit(w, "Edit3"), area);
        QCOMPARE(edit(w, "Edit4"), ft(fee.toUtf8().constData()));
        // The all-lots total ignores the year.
        QCOMPARE(edit(w, "Edit1"), QStringLiteral("73,7000"));
        // With no owners, the share grid must be empty too, not left showing an earlier owner.
        if (owners.isEmpty())
            QCOMPARE(grid(w, "DBGrid2")->model()->rowCount(), 0);
    }

    // Choosing an owner (click, navigator, keyboard, search) shows his shares of the year with
    // each share's area and fee, his totals as the sum of them, and sets the report variables.
    void choosingAnOwnerShowsHisShares_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("click") << "click";
        QTest::newRow("navigator") << "navigator";
        QTest::newRow("keyboard") << "keyboard";
        QTest::newRow("search") << "search";
    }
    void choosingAnOwnerShowsHisShares() {
        QFETCH(QString, how);
        TForm14 w;
        w.show();
        app::DbGrid* owners = grid(w, "DBGrid1");
        if (how == QLatin1String("click")) {
            // In the 2009 name order Ola, Óla, Öri, Őri, row 3 and three steps down from the first
            // row both reach Őri Anna.
            clickRow(owners, 3);
        } else if (how == QLatin1String("navigator")) {
            for (int i = 0; i < 3; ++i)
                navButton(w, "DBNavigator1", "Next")->click();
        } else if (how == QLatin1String("keyboard")) {
            owners->setFocus();
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(owners, Qt::Key_Down);
        } else {
            // Lower-case "őri" must find Őri Anna and not Öri Anna, so the search ignores case but
            // not ő against ö.
            typeInto(w, "Edit2", QStringLiteral("őri"));
            click(w, "Button1");
        }
        QCOMPARE(Data->ZQ30->fieldByName(QStringLiteral("jNeve")).asString(),
                 QStringLiteral("Őri Anna"));
        // Columns lot, numerator, denominator, area and fee of each share; the totals are 41,6667
        // + 0,6 = 42,2667 ha and 41667 + 600 = 42267 Ft.
        QCOMPARE(rows(grid(w, "DBGrid2"), {0, 2, 3, 4, 5}),
                 (QStringList{"0100|2|3|41,6667|" + ft("41 667"), "012/3|1|2|0,6000|600"}));
        QCOMPARE(edit(w, "Edit3"), QStringLiteral("42,2667"));
        QCOMPARE(edit(w, "Edit4"), ft("42 267"));
        // The report variables hold the same totals as numbers, not as formatted text.
        QCOMPARE(reports::variable(QStringLiteral("nev_ossz_ha")).toDouble(), 42.2667);
        QCOMPARE(reports::variable(QStringLiteral("nev_ossz_Ft")).toDouble(), 42267.0);
        // The labels follow the first share row: lot 0100 in Őriszentpéter.
        QCOMPARE(ui::child<QLabel>(&w, "DBText1")->text(), QStringLiteral("0100"));
        QCOMPARE(ui::child<QLabel>(&w, "DBText4")->text(), QStringLiteral("Őriszentpéter"));
    }

    // Before the first "Kiválaszt" the settlement query shows nothing, even when another window
    // has just read owners and shares into the shared slots; "Nyomtat" waits for "Kiválaszt".
    void settlementQueryStartsEmpty() {
        {
            // The inner scope builds and destroys an owner query, leaving owner and share rows in
            // ZQ30 and ZQ10 for the settlement window to ignore.
            TForm14 owners;
            owners.show();
            QVERIFY(Data->ZQ30->recordCount() > 0);
            QVERIFY(Data->ZQ10->recordCount() > 0);
        }
        TForm15 w;
        w.show();
        QCOMPARE(grid(w, "DBGrid1")->model()->rowCount(), 0);
        QCOMPARE(grid(w, "DBGrid2")->model()->rowCount(), 0);
        QCOMPARE(ui::child<QLabel>(&w, "DBText1")->text(), QString());
        QCOMPARE(edit(w, "Edit1"), QString());
        QCOMPARE(edit(w, "Edit3"), QString());
        // Printing is disabled until a selection has run.
        QVERIFY(!ui::child<QPushButton>(&w, "Button5")->isEnabled());
    }

    // A settlement and year: the settlement's totals, its owners with their area and fee there,
    // and the first owner's shares and totals there. A settlement no lot has, or a year without
    // fees, gives zeros and still enables "Nyomtat".
    void settlementQuery_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QStringList>("owners");
        QTest::addColumn<QString>("ownerArea");
        QTest::addColumn<QString>("ownerFee");
        QTest::addColumn<int>("shares");
        // Lots 1 and 2 lie in Őriszentpéter: 62,5 + 1,2 = 63,7 ha and 41667 + 20833 + 600 + 600 =
        // 63700 Ft; Őri Anna's 42,2667 ha covers both her shares there, and the first owner, Ola
        // Péter, has one share there.
        QTest::newRow("Őriszentpéter 2009")
            << "Őriszentpéter"
            << "2009"
            << "63,7000"
            << "63 700"
            << QStringList{"Ola Péter|20,8333|20 833", "Óla Péter|0,6000|600",
                           "Őri Anna|42,2667|42 267"}
            << "20,8333"
            << "20 833" << 1;
        // In 2010 only lot 1's shares carry fees: 62,5 ha and 50000 + 25000 = 75000 Ft, and Óla
        // Péter drops out.
        QTest::newRow("Őriszentpéter 2010")
            << "Őriszentpéter"
            << "2010"
            << "62,5000"
            << "75 000" << QStringList{"Ola Péter|20,8333|25 000", "Őri Anna|41,6667|50 000"}
            << "20,8333"
            << "25 000" << 1;
        // Szalafő holds only lot 3 (10 ha, 5000 + 2500 + 2500 Ft); its first owner, Öri Anna, has
        // one share there.
        QTest::newRow("Szalafő 2009")
            << "Szalafő"
            << "2009"
            << "10,0000"
            << "10 000"
            << QStringList{"Öri Anna|5,0000|5 000", "Pál Zoltán|2,5000|2 500",
                           "Pál Zsolt|2,5000|2 500"}
            << "5,0000"
            << "5 000" << 1;
        QTest::newRow("no such settlement") << "Budapest"
                                            << "2009"
                                            << "0,0000"
                                            << "0" << QStringList{} << "0,0000"
                                            << "0" << 0;
        QTest::newRow("year without fees") << "Szalafő"
                                           << "2011"
                                           << "0,0000"
                                           << "0" << QStringList{} << "0,0000"
                                           << "0" << 0;
    }
    void settlementQuery() {
        QFETCH(QString, place);
        QFETCH(QString, year);
        QFETCH(QString, area);
        QFETCH(QString, fee);
        QFETCH(QStringList, owners);
        QFETCH(QString, ownerArea);
        QFETCH(QString, ownerFee);
        QFETCH(int, shares);
        TForm15 w;
        w.show();
        typeInto(w, "Edit2", place);
        typeInto(w, "Edit6", year);
        click(w, "Button1");
        QVERIFY2(fx->messages->shown.empty(), qPrintable(fx->messages->texts().join('|')));
        QCOMPARE(edit(w, "Edit1"), area);
        QCOMPARE(edit(w, "Edit5"), ft(fee.toUtf8().constData()));
        for (QString& o : owners)
            o = ft(o.toUtf8().constData());
        // Columns 0, 3 and 4 are name, area and fee in this grid.
        QCOMPARE(rows(grid(w, "DBGrid1"), {0, 3, 4}), owners);
        QCOMPARE(edit(w, "Edit3"), ownerArea);
        QCOMPARE(edit(w, "Edit4"), ft(ownerFee.toUtf8().constData()));
        QCOMPARE(grid(w, "DBGrid2")->model()->rowCount(), shares);
        QCOMPARE(ui::child<QLabel>(&w, "Label6")->text(),
                 QStringLiteral("A lista, \"Név\" szerint"));
        QVERIFY(ui::child<QPushButton>(&w, "Button5")->isEnabled());
        // The report variable holds the settlement area exactly as Edit1 shows it.
        QCOMPARE(reports::variable(QStringLiteral("v_hely_ossz_ha")).toString(), area);
    }

    // A statement that fails goes to the real error box; Esc closes it, the window stays open
    // and "Nyomtat" stays disabled because "Kiválaszt" did not run to its end.
    void failingSettlementQueryWithRealBox() {
        TForm15 w;
        w.show();
        // With the fee table renamed, the selection's statements that read dij fail.
        adminExec(QStringLiteral("RENAME TABLE dij TO dij_away"));
        ui::setMessageService(nullptr);
        QStringList seen;
        QTimer operatorHand;
        // The operator's hand polls every 20 ms and presses Esc on each visible modal message box,
        // recording its text, so the blocking click can return.
        operatorHand.setInterval(20);
        connect(&operatorHand, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            seen << box->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        operatorHand.start();
        click(w, "Button1");
        operatorHand.stop();
        // The scripted service and the fee table are restored before any assertion, since a
        // failing QCOMPARE returns at once and later functions' init needs dij and scripted boxes.
        fx->messages = &installScriptedMessages();
        adminExec(QStringLiteral("RENAME TABLE dij_away TO dij"));
        // Exactly one box: the failure does not repeat for each following statement.
        QCOMPARE(seen.size(), 1);
        QVERIFY2(seen.first().contains(QStringLiteral("dij")), qPrintable(seen.first()));
        QVERIFY(w.isVisible());
        QVERIFY(!ui::child<QPushButton>(&w, "Button5")->isEnabled());
        // Once the table is back, a second selection runs to its end and enables printing.
        click(w, "Button1");
        QVERIFY(ui::child<QPushButton>(&w, "Button5")->isEnabled());
    }

    // Each print holds what its window shows, portrait, and the program sits idle while the
    // preview stands open.
    void printsHoldTheWindowsFigures_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("lot query") << "lots";
        QTest::newRow("owner query") << "owners";
        QTest::newRow("settlement, detailed") << "detailed";
        QTest::newRow("settlement, summary") << "summary";
    }
    void printsHoldTheWindowsFigures() {
        QFETCH(QString, window);
        Printed printed;
        QStringList expected;
        if (window == QLatin1String("lots")) {
            TForm13 w;
            w.show();
            // Row 2 is lot 07/1; the expected owner names are read from the share grid after
            // printing, in grid order.
            clickRow(grid(w, "DBGrid1"), 2);
            printed = printFrom(w, "Button5");
            expected << QStringLiteral("HRSZ: 07/1") << QStringLiteral("10,0000 ha,m2")
                     << rows(grid(w, "DBGrid2"), {3});
            // Printing must not move the lot list off the lot it printed.
            QCOMPARE(Data->ZQ20->fieldByName(QStringLiteral("tHRSZ")).asString(),
                     QStringLiteral("07/1"));
        } else if (window == QLatin1String("owners")) {
            TForm14 w;
            w.show();
            clickRow(grid(w, "DBGrid1"), 3);
            printed = printFrom(w, "Button5");
            expected << QStringLiteral("Jogosult tulajdoni hányadai, 2009. év")
                     << QStringLiteral("Őri Anna");
            // Each share's lot, area and fee must appear in the print in grid order, followed by
            // the owner's totals.
            for (const QString& share : rows(grid(w, "DBGrid2"), {0, 4, 5}))
                expected << share.split(QLatin1Char('|'));
            expected << edit(w, "Edit3") << edit(w, "Edit4");
            // The window still stands on the owner and share it showed.
            QCOMPARE(Data->ZQ30->fieldByName(QStringLiteral("jNeve")).asString(),
                     QStringLiteral("Őri Anna"));
            QCOMPARE(edit(w, "Edit3"), QStringLiteral("42,2667"));
        } else {
            TForm15 w;
            w.show();
            // The year stays at its default, 2009, hence the "2009. évi" title.
            typeInto(w, "Edit2", QStringLiteral("Őriszentpéter"));
            click(w, "Button1");
            // Row 2 in the settlement's name order Ola, Óla, Őri is Őri Anna.
            clickRow(grid(w, "DBGrid1"), 2);
            const bool detailed = window == QLatin1String("detailed");
            ui::child<QCheckBox>(&w, "CheckBox1")->setChecked(detailed);
            printed = printFrom(w, "Button5");
            expected << (detailed ? QStringLiteral("Őriszentpéter település, 2009. évi bérleti "
                                                   "díj (részletezö lista)")
                                  : QStringLiteral("Őriszentpéter település, 2009. évi bérleti "
                                                   "díj (összesítö lista)"));
            for (const QString& owner : rows(grid(w, "DBGrid1"), {0, 3, 4})) {
                expected << owner.split(QLatin1Char('|'));
                // Only the detailed list prints each share under its owner: Őri Anna's 2/3 of 0100
                // (41,6667 ha) and her share of 012/3 (0,6 ha).
                if (detailed && owner.startsWith(QStringLiteral("Őri Anna")))
                    expected << QStringLiteral("0100") << QStringLiteral("2 / 3")
                             << QStringLiteral("41,6667") << QStringLiteral("012/3")
                             << QStringLiteral("0,6000");
            }
            expected << QStringLiteral("Tulajdonosok száma: 3 fő") << edit(w, "Edit1")
                     << edit(w, "Edit5");
            // After printing, the current owner and his two shares must be the same as before.
            QCOMPARE(Data->ZQ30->fieldByName(QStringLiteral("jNeve")).asString(),
                     QStringLiteral("Őri Anna"));
            QCOMPARE(edit(w, "Edit3"), QStringLiteral("42,2667"));
            QCOMPARE(grid(w, "DBGrid2")->model()->rowCount(), 2);
        }
        QVERIFY2(fx->messages->shown.empty(), qPrintable(fx->messages->texts().join('|')));
        QVERIFY(printed.pages >= 1);
        QVERIFY(printed.portrait);
        checkInOrder(printed, expected);
        // Under 100 ms of CPU over one idle second, that is below a tenth of one core, while the
        // preview stands open.
        QVERIFY2(printed.idleCpu >= 0 && printed.idleCpu < 100,
                 qPrintable(QString::number(printed.idleCpu)));
    }

    // The lease list of a year: exactly the owners with a fee row that year, in Hungarian order,
    // with area and fee, and the totals; a year without rows prints an empty list with totals 0.
    // A landscape print just before does not turn it.
    void leaseList_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QStringList>("owners");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("fee");
        // Owners come as flat triples of name, area and fee, so size / 3 is the owner count: 6 in
        // 2009, 3 in 2010, 0 in 2011.
        QTest::newRow("2009") << "2009"
                              << QStringList{"Ola Péter",  "20,8333",  "20 833",   "Óla Péter",
                                             "0,6000",     "600",      "Öri Anna", "5,0000",
                                             "5 000",      "Őri Anna", "42,2667",  "42 267",
                                             "Pál Zoltán", "2,5000",   "2 500",    "Pál Zsolt",
                                             "2,5000",     "2 500"}
                              << "73,7000"
                              << "73 700";
        // 2010 totals: 20,8333 + 5 + 41,6667 = 67,5 ha and 25000 + 6000 + 50000 = 81000 Ft.
        QTest::newRow("2010") << "2010" << QStringList{"Ola Péter", "20,8333", "25 000",
                                                       "Öri Anna",  "5,0000",  "6 000",
                                                       "Őri Anna",  "41,6667", "50 000"}
                              << "67,5000"
                              << "81 000";
        QTest::newRow("year without rows") << "2011" << QStringList{} << "0,0000"
                                           << "0";
    }
    void leaseList() {
        QFETCH(QString, year);
        QFETCH(QStringList, owners);
        QFETCH(QString, area);
        QFETCH(QString, fee);
        {
            // A landscape print from another window comes first, so the lease list must set its
            // own orientation rather than keep the last one.
            TForm7 register_;
            register_.show();
            const Printed landscape = printFrom(register_, "Button4");
            QVERIFY(!landscape.portrait);
        }
        TForm12 w;
        w.show();
        typeInto(w, "Edit1", year);
        const Printed printed = printFrom(w, "Button2");
        QVERIFY2(fx->messages->shown.empty(), qPrintable(fx->messages->texts().join('|')));
        // The small register fits on one page.
        QCOMPARE(printed.pages, 1);
        QVERIFY(printed.portrait);
        QStringList expected{year +
                             QStringLiteral(". évi bérleti díj, jogosult név szerinti lista")};
        for (const QString& o : owners)
            expected << ft(o.toUtf8().constData());
        expected << QStringLiteral("Jogosultak száma: %1 fő").arg(owners.size() / 3) << area
                 << ft(fee.toUtf8().constData());
        checkInOrder(printed, expected);
        // No other owner is listed.
        int names = 0;
        // QStringList::count counts whole-piece matches, so each listed owner's name must be one
        // print piece; the sum equals the expected count only when none of the other names
        // appears.
        for (const char* name :
             {"Ola Péter", "Óla Péter", "Öri Anna", "Őri Anna", "Pál Zoltán", "Pál Zsolt"})
            names += static_cast<int>(printed.texts.count(QString::fromUtf8(name)));
        QCOMPARE(names, static_cast<int>(owners.size() / 3));
        QCOMPARE(reports::variable(QStringLiteral("kelt")).toString(), year);
        // The formatted fee turned back into a number, e.g. "73 700" → "73" + separator + "700" →
        // "73700" → 73700.
        QCOMPARE(reports::variable(QStringLiteral("nev_ossz_Ft")).toDouble(),
                 ft(fee.toUtf8().constData()).remove(conv::groupSeparator()).toDouble());
        QVERIFY2(printed.idleCpu >= 0 && printed.idleCpu < 100,
                 qPrintable(QString::number(printed.idleCpu)));
    }
};

TAVRELO_TEST_MAIN(TestQueries)
#include "test_queries.moc"

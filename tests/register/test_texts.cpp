// What the operator reads in the lot and owner windows: captions, labels, values, column titles,
// button texts and hints, each compared with its literal text.
#include "RegisterFixture.h"

#include "DbWidgets.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"

#include "testsupport/TestDatabase.h"
#include "testsupport/TestMain.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <algorithm>

using namespace windowtest;
using testsupport::adminExec;

namespace {

// A control's rectangle in the window's coordinates.
QRect inWindow(const QWidget& w) {
    // mapTo gives the control's top-left corner relative to the window, so controls inside group
    // boxes and panels share one origin and can be compared by row and distance. Without it, a
    // label in a group box would be measured in the box's own coordinates.
    return QRect(w.mapTo(w.window(), QPoint(0, 0)), w.size());
}

// Data-bound app::DbText labels show values, not names, and empty labels would otherwise win as
// nearest neighbours, so both are excluded from the search for a caption.
bool isPlainLabel(const QLabel* label) {
    return !label->inherits("app::DbText") && !label->text().isEmpty();
}

// The label the operator reads as the control's name: its buddy label, else the nearest label
// on its row to its left. `right` looks to the right instead (a unit after an edit).
QString labelOf(const QWidget& window, const QWidget& control, bool right = false) {
    const QList<QLabel*> labels = window.findChildren<QLabel*>();
    // A buddy names its control, so it is only used when looking for the name on the left, never
    // for a unit on the right.
    if (!right)
        for (const QLabel* l : labels)
            if (l->buddy() == &control)
                return l->text();
    const QRect c = inWindow(control);
    const QLabel* best = nullptr;
    int bestGap = 0;
    for (const QLabel* l : labels) {
        if (!isPlainLabel(l))
            continue;
        const QRect r = inWindow(*l);
        // The label is on the control's row only if its vertical centre lies between the control's
        // top and bottom, both inclusive. For example, with top 100 and bottom 120, a centre of
        // 118 counts and a centre of 121 does not.
        if (r.center().y() < c.top() || r.center().y() > c.bottom())
            continue;
        // The gap runs from the label's near edge to the control's near edge. For example, a
        // control with left 120 and a label with right 110 give a gap of 10. A label on the wrong
        // side gives a large negative gap.
        const int gap = right ? r.left() - c.right() : c.left() - r.right();
        // Up to 2 pixels of overlap is tolerated, so labels that touch or slightly overlap the
        // control still count.
        if (gap < -2)
            continue;
        // The smallest gap wins; on a tie, the first label in findChildren order is kept.
        if (!best || gap < bestGap) {
            best = l;
            bestGap = gap;
        }
    }
    // A missing label yields a placeholder that differs from every expected text, so the failure
    // message says what went wrong instead of showing an empty string.
    return best ? best->text() : QStringLiteral("<no label>");
}

// The texts of a frame's buttons, left to right.
QString buttonsLeftToRight(const QWidget& frame) {
    QList<QAbstractButton*> buttons = frame.findChildren<QAbstractButton*>();
    // x() is the position within each button's own parent, so the joined texts read in the order
    // the operator scans the row. std::sort is not stable, so buttons with equal x may come in
    // either order.
    std::sort(buttons.begin(), buttons.end(),
              [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
    QStringList texts;
    for (const QAbstractButton* b : buttons)
        texts << b->text();
    return texts.join(QLatin1Char('|'));
}

// What the window shows of a control: "caption", "text", "hint", "label", "unit", "columns",
// "buttons".
QString shown(const QWidget& window, const QString& control, const QString& what) {
    // Caption rows pass an empty control name; the window title is returned before any lookup.
    if (what == QLatin1String("caption"))
        return window.windowTitle();
    // findChild searches recursively by objectName, so controls nested in frames and group boxes
    // are found.
    const QWidget* w = window.findChild<QWidget*>(control);
    if (!w)
        return QStringLiteral("<no control ") + control + QLatin1Char('>');
    if (what == QLatin1String("hint"))
        return w->toolTip();
    if (what == QLatin1String("label"))
        return labelOf(window, *w);
    if (what == QLatin1String("unit"))
        return labelOf(window, *w, true);
    if (what == QLatin1String("buttons"))
        return buttonsLeftToRight(*w);
    // Titles are read for every column the model reports. If the control is not an app::DbGrid,
    // the loop never runs and the result is empty.
    if (what == QLatin1String("columns")) {
        const auto* grid = qobject_cast<const app::DbGrid*>(w);
        QStringList titles;
        for (int c = 0; grid && c < grid->model()->columnCount(); ++c)
            titles << grid->columnTitle(c);
        return titles.join(QLatin1Char('|'));
    }
    // A non-empty tooltip is returned instead of the text, so a label that shows a shortened value
    // is compared with the full value it keeps in the hint. QLabel is tested before the other
    // types, so "text" on a group box yields its title.
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->toolTip().isEmpty() ? l->text() : l->toolTip();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (const auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    return QStringLiteral("<no text>");
}

// These names must match the QFETCH calls in check().
void columns() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");
}

// The row name is "control what", e.g. "Edit7 hint", and caption rows get a leading space. Control
// names and kinds are ASCII, but the expected texts carry Hungarian accents and are decoded as
// UTF-8.
void row(const char* control, const char* what, const char* expected) {
    QTest::addRow("%s %s", control, what)
        << QString::fromLatin1(control) << QString::fromLatin1(what) << QString::fromUtf8(expected);
}

} // namespace

// Each slot pair builds rows of control, kind of text and expected literal, then constructs one
// window and compares what shown() reads from it.
class TestTexts : public QObject {
    Q_OBJECT
    std::unique_ptr<RegisterFixture> fx;

    // QFETCH reads the current data row, so check() must be called from within a data-driven test
    // function, never from a helper slot of its own.
    void check(const QWidget& window) {
        QFETCH(QString, control);
        QFETCH(QString, what);
        QFETCH(QString, expected);
        QCOMPARE(shown(window, control, what), expected);
    }

private slots:
    // The one lot and one owner are inserted once for the whole run; no init() resets them. Their
    // IDs (71, 81) and codes (7, 8) are what the register rows expect in DBText1 and DBText2.
    void initTestCase() {
        fx = std::make_unique<RegisterFixture>(QStringLiteral("t_texts"));
        adminExec(QStringLiteral(
            "INSERT INTO hrsz (IDt,tKod,tHRSZ,tTelepules,tFekves,tHA,tAK,tHanyad,tMegjegyzes,"
            "tBERLOkod,tMuvag,tMo) VALUES "
            "(71,7,'012/3','Őriszentpéter','belterület',12.5,45.3,120,'árok mellett',1,'szántó',"
            "'3');"
            "INSERT INTO tulaj (IDj,jKod,jNeve,jSzul,jAnyja,jIrszam,jHelyseg,jUtca,jAdoazon,"
            "jMegjegyzes,jBERLOkod) VALUES "
            "(81,8,'Űrös Ádám','1950','Nagy Mária','9941','Őriszentpéter','Fő út 3.',"
            "'8312345678','örökös',1)"));
    }
    void cleanupTestCase() { fx.reset(); }

    void lotRegister_data() {
        columns();
        row("", "caption", "Helyrajzi szám");
        row("Edit1", "label", "HRSZ:");
        row("Edit1", "hint", "Kezdö betükre rákeres");
        row("Button6", "text", "Keres");
        row("Button6", "hint", "Keresés inditása");
        row("GroupBox1", "text", "Adata");
        row("DBText1", "label", "ID:");
        row("DBText1", "text", "71");
        row("DBText2", "label", "Kód:");
        row("DBText2", "text", "7");
        row("DBText3", "label", "HRSZ:");
        row("DBText3", "text", "012/3");
        row("DBText4", "label", "Település:");
        row("DBText4", "text", "Őriszentpéter");
        row("DBText5", "label", "Fekvés:");
        row("DBText5", "text", "belterület");
        row("DBText6", "label", "ha,m2:");
        // tHA 12.5 is shown with four decimals and a decimal comma, giving "12,5000"; tAK 45.3 is
        // shown with two, giving "45,30".
        row("DBText6", "text", "12,5000");
        row("DBText7", "label", "AK,fillér:");
        row("DBText7", "text", "45,30");
        row("DBText8", "label", "Hányad:");
        row("DBText8", "text", "120");
        row("DBText9", "label", "Megjegyzés:");
        row("Label18", "text", "Helyrajzi szám sorrend: klikk az oszlop fejlécre");
        row("DBGrid1", "columns",
            "Kód|HRSZ|Település|HA|AK|Hányad|Fekvés|ID|Megjegyzes|Müv.ág|Min.o.");
        row("Panel1", "buttons", "Kiválaszt|Új|Módosít|Töröl|Nyomtat|Mégsem");
        row("Button1", "hint", "Új HRSZ ablak megnyitása");
        row("Button2", "hint", "A megjelölt sort a megnyiló ablakban módosithatja");
        row("Button3", "hint", "A kiválasztott sor törlése");
        row("Button4", "hint", "Teljes HRSZ lista nyomtatása");
        row("Button5", "hint", "Kilépés. Ablak zárás.");
        row("Button7", "hint", "A megjelölt sor adatait átemeli. Ablak bezárás.");
    }
    // The window is constructed but never shown; texts and positions are read as construction
    // leaves them.
    void lotRegister() {
        TForm4 window;
        check(window);
    }

    void lotEntry_data() {
        columns();
        row("", "caption", "Helyrajzi szám bevitel");
        row("Edit3", "label", "HRSZ");
        row("Edit4", "label", "Telepules");
        row("Edit5", "label", "Fekves");
        row("Edit5", "text", "külterület");
        row("Edit11", "label", "Müv.ág:");
        row("Edit12", "label", "Min.o.");
        row("Edit6", "label", "HA");
        row("Edit6", "unit", "ha,m2");
        row("Edit7", "label", "AK");
        row("Edit7", "unit", "AK,fill");
        row("Edit7", "hint", "AK érték csak nyilvántartási adat");
        row("Edit8", "label", "T.hányad");
        row("Edit8", "hint", "A tulajdoni hányad nevezöjébe beirja");
        row("Edit9", "label", "Megjegyzés");
        // These edits carry no tooltip; an empty expected text checks that none was set.
        for (const char* edit : {"Edit3", "Edit4", "Edit5", "Edit11", "Edit12", "Edit6", "Edit9"})
            row(edit, "hint", "");
        row("Button1", "text", "OK");
        row("Button1", "hint", "Adat letárolás. Ablak bezárás.");
        row("Button2", "text", "Mégsem");
        row("Button2", "hint", "Kilépés letárolás nélkül");
    }
    void lotEntry() {
        // The global is assigned before TForm5 is constructed, so anything the constructor reads
        // from it sees this value.
        g_entry_caption = QStringLiteral("Új HRSZ");
        TForm5 window;
        check(window);
    }

    void ownerEntry_data() {
        columns();
        row("", "caption", "Tulajdonos bevitel");
        row("Edit3", "label", "Jogosult neve:");
        row("Edit4", "label", "Szül. év:");
        row("Edit4", "hint", "Csak az év száma");
        row("Edit5", "label", "Anyja:");
        row("Edit6", "label", "Irányitószám:");
        row("Edit6", "hint", "Csak szám lehet");
        row("Edit7", "label", "Helység:");
        row("Edit8", "label", "Utca:");
        row("Edit9", "label", "Adóazonositó:");
        row("Edit10", "label", "Megjegyzés:");
        for (const char* edit : {"Edit3", "Edit5", "Edit7", "Edit8", "Edit9", "Edit10"})
            row(edit, "hint", "");
        row("Button1", "text", "OK");
        row("Button1", "hint", "Adatok letárolása");
        row("Button2", "text", "Mégsem");
        row("Button2", "hint", "Kilépés letárolás nélkül");
    }
    void ownerEntry() {
        g_entry_caption = QStringLiteral("Új Név");
        TForm6 window;
        check(window);
    }

    void ownerRegister_data() {
        columns();
        row("", "caption", "Tulajdonos");
        row("Edit1", "label", "Név:");
        row("Edit1", "hint", "Kezdö betükre rákeres");
        row("Button6", "text", "Keres");
        row("Button6", "hint", "Keresés inditása");
        row("GroupBox1", "text", "Adata");
        row("DBText1", "label", "ID:");
        row("DBText1", "text", "81");
        row("DBText2", "label", "Kód:");
        row("DBText2", "text", "8");
        row("DBText3", "label", "Jogosult neve:");
        row("DBText3", "text", "Űrös Ádám");
        row("DBText4", "label", "Születés éve:");
        row("DBText4", "text", "1950");
        // The trailing space belongs to the label's text and is compared exactly.
        row("DBText5", "label", "Adóazonositó: ");
        row("DBText5", "text", "8312345678");
        row("DBText6", "label", "Anyja neve:");
        row("DBText6", "text", "Nagy Mária");
        row("DBText7", "label", "Cime:");
        row("DBText7", "text", "9941");
        row("DBText8", "text", "Őriszentpéter");
        row("DBText9", "text", "Fő út 3.");
        row("DBText10", "label", "Megjegyzés:");
        row("DBText10", "text", "örökös");
        row("Label18", "text", "Név sorrend: klikk az oszlop fejlécre");
        row("DBGrid1", "columns",
            "Kód|Neve|Szül. év|Anyja|Irányitószám|Helységnév|Utca|Adóazonositó|ID|Megjegyzes");
        row("Panel1", "buttons", "Kiválaszt|Új|Módosít|Töröl|Nyomtat|Mégsem");
        row("Button1", "hint", "Új tulajdonos. Ablak nyitás");
        row("Button2", "hint", "Kiválasztott név módositása");
        row("Button3", "hint", "Kiválasztott sort törli");
        row("Button4", "hint", "Teljes lista a nevekről.");
        // Unlike the lot register's Button5, this one carries no hint.
        row("Button5", "hint", "");
        row("Button7", "hint", "Ablak záráskor a megjelölt sort átemeli");
    }
    void ownerRegister() {
        TForm7 window;
        check(window);
    }
};

TAVRELO_TEST_MAIN(TestTexts)
#include "test_texts.moc"

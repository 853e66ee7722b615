// Running data sets and laying bands out on pages.
#include "Fixtures.h"
#include "Tests.h"

#include "conv/Conventions.h"
#include "report/Error.h"
#include "report/Preparer.h"
#include "report/TemplateParser.h"
#include "report/Variables.h"

#include <QtTest>

using namespace report;
using namespace testing;

namespace {

// Parses the text under the fixed name "t.frf" and runs a Preparer over it in one step, so any
// Error from parsing or preparing reaches the calling test.
Prepared prepareText(const QString& text, Environment& environment) {
    return Preparer(TemplateParser::parse(text, QStringLiteral("t.frf")), environment).run();
}

// Returns the first item on the page whose text matches exactly; when none matches, qFatal stops
// the whole run instead of returning, so callers can use the reference without a check.
const PreparedItem& itemWithText(const PreparedPage& page, const QString& text) {
    for (const PreparedItem& item : page.items)
        if (item.text == text)
            return item;
    qFatal("no item %s", qPrintable(text));
}

} // namespace

// Installs the process-wide conventions once, before any slot of this class prepares a report
// whose number texts it then compares.
void PrepareTest::initTestCase() {
    conv::installProcessWide();
}

// A 120-row list must need at least three A4 portrait pages; each page starts with the title and
// the header text and ends with its own page number, and lots 1 to 120 appear in order with none
// lost or repeated across page breaks.
void PrepareTest::longListRunsOverPages() {
    MemoryEnvironment environment;
    addLots(environment, 120);
    const Prepared prepared = prepareText(lotTemplate(), environment);

    QVERIFY(prepared.pageCount() >= 3);
    QVERIFY(!prepared.landscape());
    QCOMPARE(prepared.pageSizeMm(), QSizeF(210, 297));
    int nextLot = 1;
    for (int p = 0; p < prepared.pageCount(); ++p) {
        const PreparedPage& page = prepared.page(p);
        const QStringList texts = page.texts();
        QCOMPARE(texts.first(), QStringLiteral("Haszonbérleti szerzödés Őrség Űrhajó ő ű"));
        QCOMPARE(texts.at(1), QStringLiteral("Telekjegyzék"));
        QCOMPARE(texts.last(), QStringLiteral("%1.lap").arg(p + 1));
        // The header's bottom edge and the last item's top edge bound where rows may sit; the 1e-9
        // tolerance absorbs rounding in the millimetre positions.
        const double headerBottom =
            itemWithText(page, QStringLiteral("Telekjegyzék")).rect.bottom();
        const double footerTop = page.items.back().rect.top();
        // The footer must sit near the foot of the 297 mm page, so rows cannot run on to the page
        // edge unchecked.
        QVERIFY(footerTop > 270);
        for (const PreparedItem& item : page.items) {
            if (!item.text.startsWith(QStringLiteral("Telek ")))
                continue;
            // Rows follow each other across the pages, between the header and the footer.
            QCOMPARE(item.text, QStringLiteral("Telek %1").arg(nextLot++));
            QVERIFY(item.rect.top() >= headerBottom - 1e-9);
            QVERIFY(item.rect.bottom() <= footerTop + 1e-9);
        }
    }
    // nextLot starts at 1 and rises once per row seen, so 121 means exactly 120 rows in order.
    QCOMPARE(nextLot, 121);
    const QStringList last = prepared.page(prepared.pageCount() - 1).texts();
    // On the last page the summary is the item just before the page number.
    QCOMPARE(last.at(last.size() - 2), QStringLiteral("Összesen: 120 telek, 7320 ha"));
}

// Rows cover placing the summary band: with no rows it shares the single page; after one row a 260
// mm summary no longer fits and goes to a second page; a 400 mm summary, taller than a page, must
// still give just two pages.
void PrepareTest::summaryPlacement_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("total");
    QTest::newRow("no rows") << 0 << "[Summary]" << 1 << "Összesen: 0 telek, 0 ha";
    QTest::newRow("does not fit") << 1 << "[Summary height=260]" << 2
                                  << "Összesen: 1 telek, 1,5 ha";
    QTest::newRow("taller than a page")
        << 1 << "[Summary height=400]" << 2 << "Összesen: 1 telek, 1,5 ha";
}

void PrepareTest::summaryPlacement() {
    QFETCH(int, rows);
    QFETCH(QString, summary);
    QFETCH(int, pages);
    QFETCH(QString, total);
    MemoryEnvironment environment;
    addLots(environment, rows);
    const Prepared prepared =
        prepareText(lotTemplate().replace(QStringLiteral("[Summary]"), summary), environment);
    QCOMPARE(prepared.pageCount(), pages);
    // The page holding a moved summary still gets the normal frame: title first, its own number
    // last.
    const QStringList last = prepared.page(pages - 1).texts();
    QVERIFY2(last.contains(total), qPrintable(last.join('|')));
    QCOMPARE(last.first(), QStringLiteral("Haszonbérleti szerzödés Őrség Űrhajó ő ű"));
    QCOMPARE(last.last(), QStringLiteral("%1.lap").arg(pages));
}

// The feed's onMove callback runs as it moves to each row, so [nev_ha] in the band shows the value
// of the row being printed; "1.25" is parsed and printed as "1,25".
void PrepareTest::bandsReadTheRowBeingPrinted() {
    // A feed that sets a variable each time its row moves, like the owner-list feed.
    MemoryEnvironment environment;
    MemoryTable& owners = environment.addTable(QStringLiteral("ZQ12"),
                                               {QStringLiteral("jNeve"), QStringLiteral("ha")},
                                               {{"Kovács Ödön", "1.25"}, {"Szabó Ůrsula", "3"}});
    // Captures the environment by reference; it lives until the end of this slot, past
    // prepareText.
    owners.onMove = [&environment](const MemoryTable& t) {
        environment.variables.set(QStringLiteral("nev_ha"),
                                  *parseNumber(*t.field(QStringLiteral("ha"))));
    };
    // Binds the data set name the template uses to the ZQ12 table.
    environment.addDataSet(QStringLiteral("frDBDataSet5"), QStringLiteral("ZQ12"));
    const Prepared prepared = prepareText(QStringLiteral(R"frf(
[MasterData dataset=frDBDataSet5]
text w=100 "[ZQ12."jNeve"]: [nev_ha] ha"
)frf"),
                                          environment);
    QCOMPARE(prepared.page(0).texts(), QStringList({"Kovács Ödön: 1,25 ha", "Szabó Ůrsula: 3 ha"}));
}

// Each master row runs the whole detail table, so every owner is followed by both lots, and the
// detail band still reads the current master field; COUNT in the summary gives 2, the number of
// master rows, not the 6 printed rows.
void PrepareTest::detailRowsFollowTheirMaster() {
    MemoryEnvironment environment;
    environment.addTable(QStringLiteral("ZQ30"), {QStringLiteral("jNeve")},
                         {{"Kovács"}, {"Szabó"}});
    environment.addTable(QStringLiteral("ZQ13"), {QStringLiteral("tHRSZ")}, {{"12/1"}, {"12/2"}});
    environment.addDataSet(QStringLiteral("frUserDataset3"), QStringLiteral("ZQ30"));
    environment.addDataSet(QStringLiteral("frUserDataset4"), QStringLiteral("ZQ13"));
    const Prepared prepared = prepareText(QStringLiteral(R"frf(
[MasterData dataset=frUserDataset3]
text w=100 "[ZQ30."jNeve"]"
[DetailData dataset=frUserDataset4]
text x=10 w=100 "[ZQ30."jNeve"]: [ZQ13."tHRSZ"]"
[Summary]
text w=100 "[COUNT] tulajdonos"
)frf"),
                                          environment);
    QCOMPARE(prepared.page(0).texts(),
             QStringList({"Kovács", "Kovács: 12/1", "Kovács: 12/2", "Szabó", "Szabó: 12/1",
                          "Szabó: 12/2", "2 tulajdonos"}));
}

// The long text wraps in a 40 mm item and its band grows past the 5 mm set on the band; the next
// band starts exactly where the grown one ends.
void PrepareTest::wrappedTextStretchesItsBand() {
    MemoryEnvironment environment;
    environment.addTable(
        QStringLiteral("ZQ70"), {QStringLiteral("kSzoveg")},
        {{"Bérleti díj kifizetése a 2023. évre, a közgyűlés határozata szerint, két részletben"},
         {"Rövid"},
         {"Rövid"}});
    environment.addDataSet(QStringLiteral("frDBDataSet12"), QStringLiteral("ZQ70"));
    const Prepared prepared = prepareText(QStringLiteral(R"frf(
[MasterData dataset=frDBDataSet12 height=5]
text w=40 wrap "[ZQ70."kSzoveg"]"
)frf"),
                                          environment);
    const std::vector<PreparedItem>& items = prepared.page(0).items;
    QCOMPARE(items.size(), std::size_t(3));
    QVERIFY(items[0].rect.height() > 2 * items[1].rect.height());
    QCOMPARE(items[1].rect.top(), items[0].rect.bottom());
    // A short text keeps the band's own height.
    QCOMPARE(items[2].rect.top() - items[1].rect.top(), 5.0);
}

// SUM prints a running total on each row: 100, then 100 again for the empty value, then 100 + 2,5
// = 102,5 with the decimal comma.
void PrepareTest::totalsNeedNumbers() {
    MemoryEnvironment environment;
    environment.addTable(QStringLiteral("ZQ70"), {QStringLiteral("kKiFt")},
                         {{"100"}, {""}, {"2,5"}});
    environment.addDataSet(QStringLiteral("frDBDataSet12"), QStringLiteral("ZQ70"));
    const QString text = QStringLiteral(R"frf(
[MasterData dataset=frDBDataSet12]
text w=40 "[SUM(ZQ70."kKiFt")]"
)frf");
    // An empty value adds nothing; the running total shows on each row.
    QCOMPARE(prepareText(text, environment).page(0).texts(), QStringList({"100", "100", "102,5"}));

    // Adding ZQ70 again gives the data set the new rows; the non-numeric "száz" must stop
    // preparation with an Error naming the field and the value.
    environment.addTable(QStringLiteral("ZQ70"), {QStringLiteral("kKiFt")}, {{"100"}, {"száz"}});
    try {
        prepareText(text, environment);
        // Reached only if preparation finished without throwing.
        QFAIL("no error");
    } catch (const Error& e) {
        QCOMPARE(e.text(), QStringLiteral("A(z) ZQ70.\"kKiFt\" mező értéke nem szám: száz"));
    }
}

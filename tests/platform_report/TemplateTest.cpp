// Reading templates and evaluating item text.
#include "Fixtures.h"
#include "Tests.h"

#include "conv/Conventions.h"
#include "report/Error.h"
#include "report/Preparer.h"
#include "report/TemplateParser.h"
#include "report/Variables.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace report;
using namespace testing;

namespace {

// The text of a single item in a one-band report over the environment.
QString itemText(const QString& text, Environment& environment) {
    // Wraps the text in a single Title item at the origin, 100 mm wide; inner quotes need no
    // escaping, as the field rows show, and value(0) gives an empty string if the page has no
    // item.
    const Template t = TemplateParser::parse(
        QStringLiteral("[Title]\ntext x=0 y=0 w=100 \"%1\"\n").arg(text), QStringLiteral("t.frf"));
    return Preparer(t, environment).run().page(0).texts().value(0);
}

} // namespace

void TemplateTest::initTestCase() {
    // Installs the process-wide conventions once, before any slot here parses a template or
    // formats a number.
    conv::installProcessWide();
}

// Parses one template that uses each section kind and many item options, then checks what the
// parser stores: margins are read with the left value first and the bottom value last, 15 and 8
// here.
void TemplateTest::parsesBandsAndItems() {
    const Template t = TemplateParser::parse(QStringLiteral(R"frf(
# comment
[Page]
orientation = landscape
margins = 15 10 5 8
font = Arial,9

[PageHeader height=20]
text x=0 y=2.5 w=60 h=7 align=center valign=center font=Arial,12,bold,italic frame "Cím "idézve""
line x=0 y=19 w=277 width=0.5
[MasterData dataset=frDBDataSet9]
text x=10 w=20 wrap "[ZQ30."jNeve"]"
[DetailData dataset=frUserDataset4]
text x=20 w=20 "[SUM(ZQ13."nev_ha")] [SUM(ZQ13."nev_ha")|2]"
)frf"),
                                             QStringLiteral("x.frf"));
    QVERIFY(t.page.landscape);
    QCOMPARE(t.page.marginLeft, 15.0);
    QCOMPARE(t.page.marginBottom, 8.0);
    QVERIFY(t.pageHeader);
    QCOMPARE(t.pageHeader->height, 20.0);
    // The title's align=center valign=center becomes both centring flags together.
    const Item& title = t.pageHeader->items.at(0);
    QCOMPARE(title.y, 2.5);
    QCOMPARE(title.alignment, Qt::AlignHCenter | Qt::AlignVCenter);
    QVERIFY(title.frame);
    // Items hold an index into t.fonts rather than a font of their own.
    QCOMPARE(t.fonts.at(title.font).pointSize, 12.0);
    QVERIFY(t.fonts.at(title.font).bold && t.fonts.at(title.font).italic);
    QCOMPARE(t.pageHeader->items.at(1).kind, ItemKind::Line);
    QCOMPARE(t.data.size(), std::size_t(1));
    QCOMPARE(t.data.at(0).master.dataSet, QStringLiteral("frDBDataSet9"));
    QVERIFY(t.data.at(0).master.items.at(0).wrap);
    // An item with no font= takes the [Page] font, Arial at 9 points.
    QCOMPARE(t.fonts.at(t.data.at(0).master.items.at(0).font).pointSize, 9.0);
    QCOMPARE(t.data.at(0).detail->dataSet, QStringLiteral("frUserDataset4"));
    // The same SUM twice is one running total.
    QCOMPARE(t.sums.size(), std::size_t(1));
    // display() names only the summed field, without SUM or the "|2" format.
    QCOMPARE(t.sums.at(0).display(), QStringLiteral("ZQ13.\"nev_ha\""));
}

// Each row gives a faulty template, the line the error must name and a word its reason must
// contain; lines count from 1, so a fault on the second line is reported as "2. sor".
void TemplateTest::rejectsBadTemplates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");
    QTest::newRow("item outside a section") << "text x=0 w=10 \"a\"" << 1 << "szakaszon kívül";
    QTest::newRow("unknown section") << "[Title]\n[Fejlec]" << 2 << "ismeretlen szakasz";
    QTest::newRow("header not closed") << "[Title" << 1 << "nincs lezárva";
    QTest::newRow("twice") << "[Summary]\n[Summary]" << 2 << "kétszer";
    QTest::newRow("no width") << "[Title]\ntext x=0 \"a\"" << 2 << "szélesség";
    QTest::newRow("bad number") << "[Title]\ntext x=abc w=10 \"a\"" << 2 << "hibás méret";
    QTest::newRow("no text") << "[Title]\ntext x=0 w=10" << 2 << "idézőjelek";
    QTest::newRow("unclosed reference") << "[Title]\ntext w=10 \"[v_nap\"" << 2 << "nincs lezárva";
    QTest::newRow("bad reference") << "[Title]\ntext w=10 \"[SUM(x)]\"" << 2 << "hibás kifejezés";
    QTest::newRow("bad font") << "[Title]\ntext w=10 font=Arial \"a\"" << 2 << "hibás betűtípus";
    QTest::newRow("bad style") << "[Title]\ntext w=10 font=Arial,9,wide \"a\"" << 2 << "betűstílus";
    QTest::newRow("bad alignment")
        << "[Title]\ntext w=10 align=middle \"a\"" << 2 << "hibás igazítás";
    QTest::newRow("unknown key") << "[Title]\ntext w=10 colour=red \"a\"" << 2
                                 << "ismeretlen beállítás";
    // A master band without a data set reports the missing "dataset=" setting on its own header
    // line.
    QTest::newRow("master without data set") << "[MasterData]" << 1 << "dataset=";
    QTest::newRow("detail first") << "[DetailData dataset=a]" << 1 << "[MasterData] után";
    QTest::newRow("bad orientation") << "[Page]\norientation = sideways" << 2 << "tájolás";
    QTest::newRow("line without length") << "[Title]\nline x=0 y=0" << 2 << "hossz";
}

// The message must begin with the file name and line and also contain the row's reason.
void TemplateTest::rejectsBadTemplates() {
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, reason);
    try {
        TemplateParser::parse(text, QStringLiteral("Rossz.frf"));
        QFAIL("no error");
    } catch (const Error& e) {
        QVERIFY2(
            e.text().startsWith(QStringLiteral("A(z) Rossz.frf sablon hibás (%1. sor)").arg(line)),
            qPrintable(e.text()));
        QVERIFY2(e.text().contains(reason), qPrintable(e.text()));
    }
}

// Rows cover variables of each type, decimal formats after "|", fields, the built-in names and a
// literal bracket: "[t_real|2]" prints 12.5 as "12,50", the text "0,25" read as a number prints
// "0,3" with one decimal, a text that is no number ignores the decimals, and an unset variable
// prints nothing.
void TemplateTest::evaluatesReferences_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text variable") << "[t_text]"
                                   << "Őrség";
    QTest::newRow("real variable") << "[t_real] ha"
                                   << "12,5 ha";
    QTest::newRow("whole variable") << "[t_int]"
                                    << "3";
    QTest::newRow("never set") << "<[t_never_set]>"
                               << "<>";
    QTest::newRow("fixed decimals") << "[t_real|2]"
                                    << "12,50";
    // Digit grouping comes from the installed conventions, so the expected text is built with
    // conv::displayNumber.
    QTest::newRow("grouped") << "[t_big|0]" << conv::displayNumber(1234567.891, 0);
    QTest::newRow("number written as text") << "[t_textnumber|1]"
                                            << "0,3";
    QTest::newRow("text with decimals stays") << "[t_text|2]"
                                              << "Őrség";
    QTest::newRow("field") << "Bérlő: [ZTable4.\"bNev\"]"
                           << "Bérlő: Vadásztársaság";
    QTest::newRow("field with blanks") << "[ ZTable4 . \"bNev\" ]"
                                       << "Vadásztársaság";
    QTest::newRow("quote in field text") << "\"[ZTable4.\"bNev\"]\""
                                         << "\"Vadásztársaság\"";
    QTest::newRow("page") << "[PAGE#].lap"
                          << "1.lap";
    QTest::newRow("date") << "Készült: [DATE]"
                          << "Készült: " + conv::dateToText(QDate::currentDate());
    // "[[" prints a single "[" and a lone "]" stays as it is.
    QTest::newRow("literal bracket") << "[[x] ]"
                                     << "[x] ]";
    // Outside a data band COUNT is 0.
    QTest::newRow("count outside data") << "[COUNT]"
                                        << "0";
}

void TemplateTest::evaluatesReferences() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    MemoryEnvironment environment;
    environment.addTable(QStringLiteral("ZTable4"), {QStringLiteral("bNev")},
                         {{QStringLiteral("Vadásztársaság")}});
    // Puts the table on its row, since no data set moves it for the Title band.
    environment.table(QStringLiteral("ZTable4"))->first();
    environment.variables.set(QStringLiteral("t_text"), QStringLiteral("Őrség"));
    environment.variables.set(QStringLiteral("t_real"), 12.5);
    environment.variables.set(QStringLiteral("t_int"), 3);
    environment.variables.set(QStringLiteral("t_big"), 1234567.891);
    environment.variables.set(QStringLiteral("t_textnumber"), QStringLiteral("0,25"));
    QCOMPARE(itemText(text, environment), expected);
}

void TemplateTest::timeIsPrintingTime() {
    MemoryEnvironment environment;
    const QString time = itemText(QStringLiteral("[TIME]"), environment);
    // Only the hh:mm:ss shape is checked, as the printing time changes from run to run.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(time).hasMatch(),
             qPrintable(time));
}

// Both an unknown field in a known table and a field of an unknown table must stop preparing with
// "mező nem található".
void TemplateTest::unknownFieldStopsPreparing() {
    MemoryEnvironment environment;
    environment.addTable(QStringLiteral("ZTable4"), {QStringLiteral("bNev")}, {{"x"}});
    for (const QString& text :
         {QStringLiteral("[ZTable4.\"bNincs\"]"), QStringLiteral("[ZQ99.\"bNev\"]")}) {
        try {
            itemText(text, environment);
            QFAIL("no error");
        } catch (const Error& e) {
            QVERIFY2(e.text().contains(QStringLiteral("mező nem található")), qPrintable(e.text()));
        }
    }
}

void TemplateTest::documentedExampleWorks() {
    // The example of templates/README.md is a working template.
    QFile readme(QStringLiteral(TAVRELO_SOURCE_DIR "/templates/README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString doc = QString::fromUtf8(readme.readAll());
    // start + 7 skips the seven characters of "```frf\n"; end is the next fence after that.
    const int start = doc.indexOf(QStringLiteral("```frf\n"));
    QVERIFY(start >= 0);
    const int end = doc.indexOf(QStringLiteral("```"), start + 7);
    // Parses only the text between the two fences.
    const Template t =
        TemplateParser::parse(doc.mid(start + 7, end - start - 7), QStringLiteral("Lista12.frf"));

    MemoryEnvironment environment;
    environment.addTable(QStringLiteral("ZTable4"),
                         {QStringLiteral("bNev"), QStringLiteral("bIrszam"),
                          QStringLiteral("bHelyseg"), QStringLiteral("bUtca"),
                          QStringLiteral("bAdoszam")},
                         {{QStringLiteral("Őrségi Vadásztársaság"), QStringLiteral("9941"),
                           QStringLiteral("Őriszentpéter"), QStringLiteral("Fő út 1."),
                           QStringLiteral("12345678-1-18")}});
    environment.table(QStringLiteral("ZTable4"))->first();
    environment.addTable(QStringLiteral("ZQ70"),
                         {QStringLiteral("kBizszam"), QStringLiteral("jNeve"),
                          QStringLiteral("kDatum"), QStringLiteral("kSzoveg"),
                          QStringLiteral("kKiFt")},
                         {{"7", "Kovács Ödön", "2024.03.01", "Bérleti díj 2023", "12500"},
                          {"8", "Szűcs Éva", "2024.03.01", "Bérleti díj 2023", "1500.5"}});
    environment.addDataSet(QStringLiteral("frDBDataSet12"), QStringLiteral("ZQ70"));
    environment.variables.set(QStringLiteral("v_nap"), QStringLiteral("2024.03.01"));
    // The template's total is built from this text, which reads as 14000,5 and is printed with 0
    // decimals through conv::displayNumber.
    environment.variables.set(QStringLiteral("v_mFt"), QStringLiteral("14000,5"));
    environment.variables.set(QStringLiteral("v_kFt"), QStringLiteral("14001"));

    const Prepared prepared = Preparer(t, environment).run();
    QCOMPARE(prepared.pageCount(), 1);
    const QStringList texts = prepared.page(0).texts();
    for (const QString& expected :
         {QStringLiteral("Haszonbérleti szerzödés"), QStringLiteral("Őrségi Vadásztársaság"),
          QStringLiteral("9941 Őriszentpéter, Fő út 1."), QStringLiteral("Adószáma: 12345678-1-18"),
          QStringLiteral("1.lap"), QStringLiteral("KI 8"), QStringLiteral("Szűcs Éva"),
          QStringLiteral("14001 Ft"), QStringLiteral("2024.03.01 napi pénztár kiadási jelentés ")})
        QVERIFY2(texts.contains(expected), qPrintable(expected + " | " + texts.join('|')));
    QVERIFY2(texts.contains(QStringLiteral("Tételek száma: 2, összesen %1 Ft")
                                .arg(conv::displayNumber(14000.5, 0))),
             qPrintable(texts.join('|')));
}

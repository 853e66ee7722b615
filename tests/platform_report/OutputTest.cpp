// Paper output: the PDF file, its text and its page orientation.
#include "Fixtures.h"
#include "Recording.h"
#include "Tests.h"

#include "conv/Conventions.h"
#include "report/Preparer.h"
#include "report/PreviewDialog.h"
#include "report/Renderer.h"
#include "report/Report.h"
#include "report/TemplateParser.h"

#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;
using namespace testing;

namespace {

// One temporary directory is shared by every test in the process. It is created on the first call
// and removed, with its files, when the program exits.
QTemporaryDir& outputDir() {
    static QTemporaryDir dir;
    return dir;
}

QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // The tool gets up to sixty seconds. On a timeout or a non-zero exit, the result is a marker
    // holding the tool's standard error instead of an exception, so the caller's comparisons fail
    // and show that message.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// "Pages:" and the page size in points from pdfinfo.
struct PdfInfo {
    // The defaults, -1 pages and an empty size, remain when pdfinfo's output lacks those lines, so
    // a comparison against a real page count then fails.
    int pages = -1;
    QSizeF size;
};

PdfInfo pdfInfo(const QString& path) {
    const QString text = runTool(QStringLiteral("pdfinfo"), {path});
    PdfInfo info;
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral(R"(Pages:\s+(\d+))")).match(text);
    if (pages.hasMatch())
        info.pages = pages.captured(1).toInt();
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)")).match(text);
    if (size.hasMatch())
        info.size = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    return info;
}

// Each call builds a fresh in-memory environment, so no table or landscape request carries over
// between prints.
Prepared lotReport(int lots, const QString& pageSettings = QString(), bool landscape = false) {
    MemoryEnvironment environment;
    addLots(environment, lots);
    return Preparer(TemplateParser::parse(lotTemplate(pageSettings), QStringLiteral("Lista2.frf")),
                    environment, landscape)
        .run();
}

} // namespace

void OutputTest::initTestCase() {
    conv::installProcessWide();
    QVERIFY(outputDir().isValid());
}

void OutputTest::pdfKeepsHungarianTextAndPages() {
    const Prepared prepared = lotReport(120);
    const QString path = outputDir().filePath(QStringLiteral("lista.pdf"));
    Renderer(prepared).writePdf(path);

    QCOMPARE(pdfInfo(path).pages, prepared.pageCount());
    const QString text = runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    QVERIFY2(text.contains(QStringLiteral("Haszonbérleti szerzödés Őrség Űrhajó ő ű")),
             qPrintable(text.left(300)));
    // 7320 is the area column summed over lots 1 to 120, each i.5: 7260 from the whole parts plus
    // 120 halves, 60.
    QVERIFY(text.contains(QStringLiteral("Összesen: 120 telek, 7320 ha")));
    QVERIFY(text.contains(QStringLiteral("Telek 120")));
    // Every page's footer number must appear in the extracted text.
    for (int page = 1; page <= prepared.pageCount(); ++page)
        QVERIFY(text.contains(QStringLiteral("%1.lap").arg(page)));
}

void OutputTest::pdfButtonWritesTheFile() {
    const QString dir = outputDir().path();
    // The template is written into the output directory, and the working directory is switched
    // there, so that Report::load finds the bare file name. CurrentDirectory restores the previous
    // directory when the test ends.
    writeText(dir + "/Lista3.frf", lotTemplate());
    const CurrentDirectory cwd(dir);
    // Seams hands over the dialog that showReport opens. The callback presses the PDF button
    // twice, first with a name and then with the asker cancelled.
    Seams seams([&](QDialog& dialog) {
        auto* preview = qobject_cast<PreviewDialog*>(&dialog);
        QVERIFY(preview);
        // The operator types a name without extension.
        preview->setPdfFileNameAsker([&](QWidget*) { return dir + "/kimenet"; });
        preview->findChild<QPushButton*>(QStringLiteral("pdfButton"))->click();
        preview->setPdfFileNameAsker([](QWidget*) { return QString(); }); // cancelled
        preview->findChild<QPushButton*>(QStringLiteral("pdfButton"))->click();
    });
    MemoryEnvironment environment;
    addLots(environment, 60);
    Report report;
    report.load(QStringLiteral("Lista3.frf"));
    report.showReport(environment);
    // Neither click, including the cancelled one, may log an error.
    QVERIFY(seams.log->errors.isEmpty());
    // The file carries the extension that the typed name lacked. Its page count must match a fresh
    // preparation of the same report.
    QCOMPARE(pdfInfo(dir + "/kimenet.pdf").pages, report.prepare(environment).pageCount());
}

void OutputTest::landscape_data() {
    QTest::addColumn<QString>("pageSettings");
    QTest::addColumn<bool>("landscapeAsked");
    QTest::addColumn<bool>("landscape");
    // A landscape page comes either from the template or from the request, and the request
    // overrides a portrait template. The last row repeats the first after a landscape print.
    QTest::newRow("portrait") << "" << false << false;
    QTest::newRow("landscape template") << "orientation = landscape\n" << false << true;
    QTest::newRow("landscape asked for") << "orientation = portrait\n" << true << true;
    // A request belongs to one print: the next one is portrait again.
    QTest::newRow("portrait after a landscape print") << "" << false << false;
}

void OutputTest::landscape() {
    QFETCH(QString, pageSettings);
    QFETCH(bool, landscapeAsked);
    QFETCH(bool, landscape);
    const Prepared prepared = lotReport(120, pageSettings, landscapeAsked);
    QCOMPARE(prepared.landscape(), landscape);
    // These are the A4 dimensions in millimetres, turned for landscape.
    const QSizeF paper = landscape ? QSizeF(297, 210) : QSizeF(210, 297);
    QCOMPARE(prepared.pageSizeMm(), paper);
    // The page footer sits at the bottom of the page as it is turned.
    const PreparedItem& footer = prepared.page(0).items.back();
    QCOMPARE(footer.text, QStringLiteral("1.lap"));
    // The footer's bottom lies within the template's 10 mm margin, allowing a rounding tolerance,
    // and no more than 10 mm above it.
    QVERIFY(footer.rect.bottom() <= paper.height() - 10 + 1e-9);
    QVERIFY(footer.rect.bottom() > paper.height() - 20);

    const QString path = outputDir().filePath(QStringLiteral("fekvo.pdf"));
    Renderer(prepared).writePdf(path);
    const PdfInfo info = pdfInfo(path);
    QCOMPARE(info.pages, prepared.pageCount());
    // The PDF's orientation is checked only by comparing its width with its height, not by exact
    // point sizes.
    QCOMPARE(info.size.width() > info.size.height(), landscape);
}

// There is nothing to remove here: the shared temporary directory is cleared at exit.
void OutputTest::cleanupTestCase() {}

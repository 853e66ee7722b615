// The component a print action uses: load by name, prepare, preview or error box.
#include "Fixtures.h"
#include "Recording.h"
#include "Tests.h"

#include "conv/Conventions.h"
#include "report/Error.h"
#include "report/PreviewDialog.h"
#include "report/Report.h"
#include "report/TextMeasure.h"
#include "report/Variables.h"

#include <QEventLoop>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <sys/resource.h>

using namespace report;
using namespace testing;

namespace {

// One temporary directory shared by every slot, created on first use, so the files initTestCase
// writes stay for the later slots.
QTemporaryDir& templateDir() {
    static QTemporaryDir dir;
    return dir;
}

// Returns the Error text of a failed load, or an empty string when the load succeeds, so tests
// compare messages without their own try blocks.
QString loadError(Report& report, const QString& fileName) {
    try {
        report.load(fileName);
    } catch (const Error& e) {
        return e.text();
    }
    return QString();
}

// CPU time this process used, in milliseconds.
double cpuMs() {
    // Zero-initialised, so the fields read 0 if getrusage fills nothing.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // User plus system time; seconds times 1000 and microseconds divided by 1000, e.g. 1 s and
    // 250000 µs give 1250 ms.
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// Runs the event loop for a while, waiting for events as a modal preview does.
void runEventLoop(int ms) {
    QEventLoop loop;
    // The timer quits the loop after ms milliseconds; until then exec blocks waiting for events,
    // as a modal dialog's loop does.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

void ReportTest::initTestCase() {
    conv::installProcessWide();
    QVERIFY(templateDir().isValid());
    const QString dir = templateDir().path();
    writeText(dir + "/Lista2.frf", lotTemplate());
    writeText(dir + "/Rossz.frf", QStringLiteral("[Title]\ntext x=1 \"szélesség nélkül\"\n"));
    writeText(dir + "/Lista6.frf", QStringLiteral("[Title]\ntext w=50 \"Év: [kelt]\"\n"));
    writeText(dir + "/Lista7.frf",
              QStringLiteral("[Title]\ntext w=50 \"[kelt] [nev_ossz_Ft] Ft\"\n"));
    writeText(dir + "/Hibas.frf", QStringLiteral(R"frf(
[MasterData dataset=frDBDataSet99]
text w=50 "[ZQ23."tHRSZ"]"
)frf"));
    writeText(dir + "/Mezo.frf", QStringLiteral(R"frf(
[MasterData dataset=frDBDataSet2]
text w=50 "[ZQ23."nincs"]"
)frf"));
}

void ReportTest::missingTemplateStops() {
    // Loading finds templates by name in the working directory, so the slot moves into the
    // template folder first.
    const CurrentDirectory cwd(templateDir().path());
    Report report;
    QVERIFY(!report.isLoaded());
    // The successful load that the later failed loads must leave in place.
    report.load(QStringLiteral("Lista2.frf"));
    QCOMPARE(loadError(report, QStringLiteral("Nincs.frf")),
             QStringLiteral("A(z) Nincs.frf sablon nem nyitható meg."));
    QVERIFY(loadError(report, QStringLiteral("Rossz.frf"))
                .startsWith(QStringLiteral("A(z) Rossz.frf sablon hibás (2. sor)")));
    // A failed load leaves the template loaded before.
    QCOMPARE(report.loadedTemplate().fileName, QStringLiteral("Lista2.frf"));
    // Only the working directory counts.
    const CurrentDirectory elsewhere(QDir::tempPath());
    QVERIFY(!loadError(report, QStringLiteral("Lista2.frf")).isEmpty());
}

// Variables set before one print stay in the environment, so the next template reads both values
// without setting them again.
void ReportTest::variablesOutliveAPrint() {
    const CurrentDirectory cwd(templateDir().path());
    // The operator callback does nothing; the runner counts the dialog and returns Accepted.
    Seams seams([](QDialog&) {});
    MemoryEnvironment environment;
    Report report;
    environment.variables.set(QStringLiteral("kelt"), QStringLiteral("2023"));
    environment.variables.set(QStringLiteral("nev_ossz_Ft"), 1500.5);
    report.load(QStringLiteral("Lista6.frf"));
    QCOMPARE(report.prepare(environment).page(0).texts(), QStringList{"Év: 2023"});
    report.showReport(environment);
    // The next print sets nothing and still finds both values.
    report.load(QStringLiteral("Lista7.frf"));
    QCOMPARE(report.prepare(environment).page(0).texts(), QStringList{"2023 1500,5 Ft"});
    QCOMPARE(environment.variables.value(QStringLiteral("nev_ossz_Ft")).toDouble(), 1500.5);
    // Only showReport opened a dialog; prepare alone shows none.
    QCOMPARE(seams.shown, 1);
}

// Inside the operator callback it checks that the modal dialog is the preview holding the prepared
// pages, that its view shows as many pages and draws at TextMeasure::kDpi, that the buttons zoom
// in and out and that closing accepts the dialog.
void ReportTest::previewShowsThePreparedPages() {
    const CurrentDirectory cwd(templateDir().path());
    int previewPages = -1;
    int viewPages = -1;
    int result = -1;
    Seams seams([&](QDialog& dialog) {
        // A failed QVERIFY or QCOMPARE here only leaves the lambda, so the outer values stay -1
        // and the checks after showReport fail as well.
        auto* preview = qobject_cast<PreviewDialog*>(&dialog);
        QVERIFY(preview);
        QCOMPARE(preview->windowTitle(), QStringLiteral("Nyomtatási kép"));
        previewPages = preview->document().pageCount();
        auto* view = preview->findChild<QPrintPreviewWidget*>(QStringLiteral("pageView"));
        QVERIFY(view);
        // Pages are drawn at the resolution their wrapped lines were measured at.
        int drawnAtDpi = 0;
        QObject::connect(view, &QPrintPreviewWidget::paintRequested, preview,
                         [&drawnAtDpi](QPrinter* printer) { drawnAtDpi = printer->resolution(); });
        view->updatePreview();
        QCOMPARE(drawnAtDpi, TextMeasure::kDpi);
        viewPages = view->pageCount();
        const qreal zoom = view->zoomFactor();
        preview->findChild<QPushButton*>(QStringLiteral("zoomInButton"))->click();
        QVERIFY(view->zoomFactor() > zoom);
        preview->findChild<QPushButton*>(QStringLiteral("zoomOutButton"))->click();
        // Two zoom-out clicks, so the factor ends below the starting one and not merely back at
        // it.
        preview->findChild<QPushButton*>(QStringLiteral("zoomOutButton"))->click();
        QVERIFY(view->zoomFactor() < zoom);
        preview->findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
        result = preview->result();
    });
    MemoryEnvironment environment;
    addLots(environment, 120);
    Report report;
    report.load(QStringLiteral("Lista2.frf"));
    report.showReport(environment);
    QCOMPARE(seams.shown, 1);
    QVERIFY(seams.log->errors.isEmpty());
    QVERIFY(previewPages >= 3);
    QCOMPARE(viewPages, previewPages);
    QCOMPARE(result, int(QDialog::Accepted));
}

// Once shown, the preview waits for the operator: it uses next to no processor time. A page
// that just fills the view's height once made the fitted view show and hide its scroll bar
// without end.
void ReportTest::previewSettlesIdle_data() {
    // The rows cover one landscape page, one portrait page and a portrait list of several pages.
    QTest::addColumn<QString>("pageSettings");
    QTest::addColumn<int>("lots");
    QTest::newRow("one landscape page") << "orientation = landscape\n" << 5;
    QTest::newRow("one portrait page") << "" << 5;
    QTest::newRow("several portrait pages") << "" << 120;
}

void ReportTest::previewSettlesIdle() {
    QFETCH(QString, pageSettings);
    QFETCH(int, lots);
    const CurrentDirectory cwd(templateDir().path());
    // Rewrites the template for each row with that row's page settings inserted, e.g. "orientation
    // = landscape\n".
    writeText(templateDir().filePath(QStringLiteral("Idle.frf")), lotTemplate(pageSettings));
    double busy = -1;
    Seams seams([&](QDialog& dialog) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The first 300 ms let the preview lay out and settle; only the following second is
        // measured, and it must stay under 150 ms of processor time.
        runEventLoop(300);
        const double before = cpuMs();
        runEventLoop(1000);
        busy = cpuMs() - before;
        dialog.close();
    });
    MemoryEnvironment environment;
    addLots(environment, lots);
    Report report;
    report.load(QStringLiteral("Idle.frf"));
    report.showReport(environment);
    QCOMPARE(seams.shown, 1);
    // busy stays -1 if the callback never ran or failed before measuring, so that case fails too.
    QVERIFY2(busy >= 0 && busy < 150, qPrintable(QStringLiteral("%1 ms").arg(busy)));
}

// Three ways preparation fails: the data set breaks on row 50, the data set name is unknown, or
// the field is unknown; each must give one error box ending with its message and no preview.
void ReportTest::preparationFailureShowsNoPreview_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("failAtRow");
    QTest::addColumn<QString>("message");
    QTest::newRow("data set fails on a row")
        << "Lista2.frf" << 50 << "A kapcsolat megszakadt a szerverrel.";
    QTest::newRow("unknown data set")
        << "Hibas.frf" << -1 << "A(z) frDBDataSet99 adathalmaz nem található.";
    QTest::newRow("unknown field") << "Mezo.frf" << -1 << "A(z) ZQ23.\"nincs\" mező nem található.";
}

void ReportTest::preparationFailureShowsNoPreview() {
    QFETCH(QString, fileName);
    QFETCH(int, failAtRow);
    QFETCH(QString, message);
    const CurrentDirectory cwd(templateDir().path());
    Seams seams;
    MemoryEnvironment environment;
    // The two template rows pass -1 and fail on the template instead of on a data row.
    addLots(environment, 120).failAtRow(failAtRow);
    Report report;
    report.load(fileName);
    report.showReport(environment); // returns normally: the calling action goes on
    QCOMPARE(seams.shown, 0);
    QCOMPARE(seams.log->errors.size(), 1);
    QVERIFY2(seams.log->errors.first().endsWith(message), qPrintable(seams.log->errors.first()));
}

// Without a default printer, Ctrl+P in the preview must give one information box and no error box;
// on a machine with a default printer the slot is skipped.
void ReportTest::ctrlPWithoutPrinterTellsTheOperator() {
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer");
    const CurrentDirectory cwd(templateDir().path());
    Seams seams([](QDialog& dialog) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(&dialog, Qt::Key_P, Qt::ControlModifier);
        // Accepts after the key press has been handled, so the modal call returns.
        dialog.accept();
    });
    MemoryEnvironment environment;
    addLots(environment, 3);
    Report report;
    report.load(QStringLiteral("Lista2.frf"));
    report.showReport(environment);
    QCOMPARE(seams.log->informations, QStringList{"Nincs alapértelmezett nyomtató."});
    QVERIFY(seams.log->errors.isEmpty());
}

// Times the "Dij" table viewer on the large register: opening it, a jump to the last row, one
// page step each way, and the memory a full scroll to the end and back takes. The same page
// statements run through the mariadb client beside them are the floor. Prints figures; the
// database is the one TAVRELO_DB_* names (bench/run fills it).
#include "DbWidgets.h"
#include "Unit2.h"
#include "Unit30.h"
#include "benchcommon/ClientFloor.h"
#include "benchcommon/WindowBench.h"
#include "conv/Conventions.h"
#include "sql/Error.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryFile>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::PrintedBoxes;

// Targets in milliseconds for opening, the jump to the last row and one page step; the memory
// target is in megabytes.
constexpr double kOpenTarget = 300;
constexpr double kLastTarget = 300;
constexpr double kStepTarget = 50;
constexpr double kMemoryTarget = 50;

double msSince(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

struct Figures {
    double first = 0;
    double median = 0;
    double max = 0;
};

// The first time is taken before sorting, so it stays the first run's; with six values size / 2
// picks index 3, the upper of the two middle ones.
Figures summarise(std::vector<double> ms) {
    Figures f;
    f.first = ms.front();
    std::sort(ms.begin(), ms.end());
    f.median = ms[ms.size() / 2];
    f.max = ms.back();
    return f;
}

// The verdict compares the slowest run, not the median, with the target, so one slow run is enough
// to miss it.
void report(const char* what, const Figures& f, double target) {
    std::printf("  %-38s first %7.1f ms  median %7.1f ms  max %7.1f ms  (target < %.0f ms: %s)\n",
                what, f.first, f.median, f.max, target, f.max < target ? "met" : "MISSED");
}

// Resident and peak memory of this process in MB.
double statusMb(const char* field) {
    // Reads Linux's /proc/self/status, where a line like "VmRSS:    51200 kB" gives 51200 / 1024 =
    // 50.0 MB; -1 when the file cannot be read or the field is absent.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<int>(qstrlen(field)))
                       .trimmed()
                       .split(' ')
                       .value(0)
                       .toDouble() /
                   1024.0;
    return -1;
}

// The navigator's buttons are found by object name inside the widget named DBNavigator1.
QToolButton* navButton(QWidget& w, const char* name) {
    return w.findChild<app::DbNavigator*>(QStringLiteral("DBNavigator1"))
        ->findChild<QToolButton*>(QString::fromLatin1(name));
}

// The statement `count` times through the mariadb client in one batch, connecting like the
// program; milliseconds per statement (the client's start included), -1 on failure.
double clientPerStatement(const sql::Settings& settings, const QByteArray& statement, int count) {
    // The statements go into a temporary file fed as standard input; dividing the total by count
    // spreads the client's start over all of them, e.g. 50 statements.
    QTemporaryFile batch;
    if (!batch.open())
        return -1;
    for (int i = 0; i < count; ++i)
        batch.write(statement + ";\n");
    batch.flush();
    QProcess client;
    const QStringList arguments = bench::readyClient(settings, client);
    client.setStandardInputFile(batch.fileName());
    client.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    client.start(QStringLiteral("mariadb"), arguments);
    // A two-minute limit (120000 ms); a timeout or nonzero exit yields -1.
    if (!client.waitForFinished(120000) || client.exitCode() != 0)
        return -1;
    return msSince(t) / count;
}

void floor(const QByteArray& lastId) {
    const sql::Settings settings = sql::Settings::fromEnvironment();
    std::printf("  mariadb client, 50 statements in one batch, per statement:\n");
    // The middle key is half the largest IDd, e.g. a last identifier of 1000000 gives WHERE IDd >
    // 500000.
    const std::pair<const char*, QByteArray> statements[] = {
        {"first page", "SELECT * FROM `dij` ORDER BY `IDd` LIMIT 200"},
        {"last page", "SELECT * FROM `dij` ORDER BY `IDd` DESC LIMIT 200"},
        {"page after a key (middle)", "SELECT * FROM `dij` WHERE `IDd` > " +
                                          QByteArray::number(lastId.toLongLong() / 2) +
                                          " ORDER BY `IDd` LIMIT 200"}};
    for (const auto& [what, sql] : statements)
        std::printf("    %-36s %7.2f ms\n", what, clientPerStatement(settings, sql, 50));
}

void dij() {
    sql::Query& count = *Data->ZQ60;
    // One statement reads the row count and the largest IDd; the largest is later compared with
    // the row the Last button reaches.
    count.setSql({QStringLiteral("SELECT COUNT(*) AS db, MAX(IDd) AS last FROM dij")});
    count.open();
    const QString rows = count.fieldByName(QStringLiteral("db")).asString();
    const QString lastId = count.fieldByName(QStringLiteral("last")).asString();
    std::printf("Dij table viewer (%s rows)\n", qPrintable(rows));

    std::vector<double> open;
    for (int i = 0; i < 6; ++i) {
        QElapsedTimer t;
        t.start();
        TForm30 w;
        w.show();
        // Pending events are handled inside the timing, so the first painting after show is
        // counted.
        QCoreApplication::processEvents();
        open.push_back(msSince(t));
    }
    report("open (create, read, show)", summarise(open), kOpenTarget);

    std::vector<double> last;
    for (int i = 0; i < 6; ++i) {
        TForm30 w;
        w.show();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        navButton(w, "Last")->click();
        QCoreApplication::processEvents();
        last.push_back(msSince(t));
        // A mismatch is only printed; the timing is still kept.
        if (Data->ZTable6->fieldByName(QStringLiteral("IDd")).asString() != lastId)
            std::printf("  [last row is not the last: %s]\n",
                        qPrintable(Data->ZTable6->fieldByName(QStringLiteral("IDd")).asString()));
    }
    report("jump to the last row (navigator)", summarise(last), kLastTarget);

    // Page steps in the grid, each one past the rows held, so each reads a page.
    TForm30 w;
    w.show();
    QCoreApplication::processEvents();
    auto* grid = w.findChild<app::DbGrid*>(QStringLiteral("DBGrid1"));
    QScrollBar* bar = grid->verticalScrollBar();
    const auto stepDown = [&] {
        // SliderToMaximum moves past the rows held, so each step makes the table read its next
        // page; the loop stops after 200 steps or when nothing more can be fetched.
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        QCoreApplication::processEvents();
    };
    const auto stepUp = [&] {
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        QCoreApplication::processEvents();
    };
    std::vector<double> down;
    for (int i = 0; i < 200 && Data->ZTable6->canFetchMore(); ++i) {
        QElapsedTimer t;
        t.start();
        stepDown();
        down.push_back(msSince(t));
    }
    report("one page step down (reads 200 rows)", summarise(down), kStepTarget);
    // Starting from the last row gives the upward steps earlier pages to read.
    navButton(w, "Last")->click();
    QCoreApplication::processEvents();
    std::vector<double> up;
    for (int i = 0; i < 200 && Data->ZTable6->canFetchPrior(); ++i) {
        QElapsedTimer t;
        t.start();
        stepUp();
        up.push_back(msSince(t));
    }
    report("one page step up (reads 200 rows)", summarise(up), kStepTarget);

    // A full scroll: from the first row to the last, then back to the first.
    navButton(w, "First")->click();
    QCoreApplication::processEvents();
    const double rssBefore = statusMb("VmRSS:");
    const double peakBefore = statusMb("VmHWM:");
    QElapsedTimer t;
    t.start();
    int reads = 0;
    while (Data->ZTable6->canFetchMore()) {
        stepDown();
        ++reads;
    }
    const double downMs = msSince(t);
    const double rssAtEnd = statusMb("VmRSS:");
    t.restart();
    // Goes on while the bar is off its top too, since canFetchPrior can be false while rows
    // already held are not yet scrolled back to.
    while (Data->ZTable6->canFetchPrior() || bar->value() != bar->minimum()) {
        stepUp();
        ++reads;
    }
    const double upMs = msSince(t);
    const double rssAfter = statusMb("VmRSS:");
    const double peakAfter = statusMb("VmHWM:");
    // Takes the larger of the resident size at the top and the peak's rise, e.g. resident 80 MB
    // before, peak 100 to 130 MB, resident 90 MB after: max(90, 30 + 80) - 80 = 30 MB.
    const double growth = std::max(rssAfter, peakAfter - peakBefore + rssBefore) - rssBefore;
    std::printf("  full scroll: %d page reads, down %.1f s, up %.1f s; %d rows held at most\n",
                reads, downMs / 1000, upMs / 1000,
                sql::Table::kWindowPages * sql::Table::kPageSize);
    std::printf("  memory: resident %.1f MB before, %.1f MB at the end, %.1f MB back at the top; "
                "peak %.1f -> %.1f MB\n",
                rssBefore, rssAtEnd, rssAfter, peakBefore, peakAfter);
    std::printf("  memory growth over the full scroll %.1f MB (target < %.0f MB: %s)\n", growth,
                kMemoryTarget, growth < kMemoryTarget ? "met" : "MISSED");
    floor(lastId.toLatin1());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Questions are answered no in this run.
    ui::setMessageService(std::make_unique<PrintedBoxes>(false));
    conv::installProcessWide();
    try {
        Data = new TData();
        Data->openTables();
        dij();
    } catch (const sql::Error& e) {
        std::printf("  database error %u: %s\n", e.code(), qPrintable(e.message()));
        return 1;
    }
    delete Data;
    return 0;
}

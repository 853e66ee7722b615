// Times the fee windows on the large register: "Számítás" of the rate window, opening "Előírás"
// with its two lists (and the peak memory), "Előírás készítés" and "Előírás visszavonás" of a
// new year. Beside each, the same statements run by the mariadb client in the same run. The
// database is the one TAVRELO_DB_* names (bench/run fills it with the large register); the runs
// change share fees and add and remove one year's rows.
#include "StringGrid.h"
#include "Unit2.h"
#include "Unit24.h"
#include "Unit25.h"
#include "benchcommon/ClientFloor.h"
#include "conv/Conventions.h"
#include "sql/Cp1250.h"
#include "sql/Error.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRuns = 5;
// Each run writes this year's fee rows and removes them again.
const QString kYear = QStringLiteral("2031"); // after every year the generator makes

// Each statement ends in ";\n" so the lists can be concatenated into one client batch.
const char* const kShareList =
    "SELECT jNeve, jAnyja, tHrsz, hHanyada, hHanyad, tMuvag, hHa, ROUND(hDij/hHa), hDij "
    "FROM hanyad JOIN hrsz ON hanyad.hHrszkod = hrsz.tkod "
    "JOIN tulaj ON hanyad.hNevkod = tulaj.jkod;\n";
const char* const kPrescriptionList =
    "SELECT dEv, dFt, tHrsz, tMuvag, hHa, jNeve, jAnyja FROM dij "
    "JOIN hanyad ON dij.dHkod = hanyad.hKod JOIN hrsz ON hanyad.hHrszkod = hrsz.tKod "
    "JOIN tulaj ON hanyad.hNevkod = tulaj.jKod;\n";
// What the window reads of that list: its first page in the order of the rows' identifiers.
const char* const kPrescriptionFirstPage =
    "SELECT * FROM (SELECT dEv, dFt, tHrsz, tMuvag, hHa, jNeve, jAnyja, dij.IDd AS IDd FROM dij "
    "STRAIGHT_JOIN hanyad ON dij.dHkod = hanyad.hKod "
    "STRAIGHT_JOIN hrsz ON hanyad.hHrszkod = hrsz.tKod "
    "STRAIGHT_JOIN tulaj ON hanyad.hNevkod = tulaj.jKod) AS paged ORDER BY `IDd` LIMIT 200;\n";

double peakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in kilobytes
}

// One timed run: wall-clock time, and the CPU time the measured process (the program itself, or
// the mariadb client) and the server spent on it. On a busy machine the CPU times tell what the
// run costs when it has the machine to itself.
struct Sample {
    // ms stays -1 when the action failed; callers test this to stop.
    double ms = -1;
    double ownCpuMs = 0;
    double serverCpuMs = -1; // -1 when the server's process cannot be read
};
using Samples = std::vector<Sample>;

// Adds user and system time as seconds times 1000 plus microseconds over 1000, e.g. 1 s and 500000
// us give 1500 ms; RUSAGE_CHILDREN counts only children already waited for.
double cpuMs(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Empty until main finds the server's pid file; serverCpuMs then reads this path.
QString serverStat; // /proc/<pid>/stat of the server, when it runs on this machine

double serverCpuMs() {
    QFile file(serverStat);
    if (serverStat.isEmpty() || !file.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the command name (in parentheses): utime and stime are the 12th and 13th.
    const QByteArray text = file.readAll();
    // Searching from the last ')' keeps a command name with spaces or brackets from shifting the
    // fields; + 2 skips ") ".
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    // The fields are in clock ticks, e.g. 250 ticks at 100 ticks per second give 2500 ms.
    return (fields[11].toDouble() + fields[12].toDouble()) * 1000.0 /
           static_cast<double>(sysconf(_SC_CLK_TCK));
}

// `action` returns false when it failed; `who` is RUSAGE_SELF, or RUSAGE_CHILDREN for a process
// the action starts and waits for.
Sample measureRun(const std::function<bool()>& action, int who) {
    // The CPU readings are taken before the timer starts and after the action ends, and only their
    // differences are stored.
    const double own = cpuMs(who);
    const double server = serverCpuMs();
    QElapsedTimer timer;
    timer.start();
    Sample sample;
    if (!action())
        return sample;
    sample.ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    sample.ownCpuMs = cpuMs(who) - own;
    // The server's share is computed only when the first reading worked; otherwise it stays -1.
    sample.serverCpuMs = server < 0 ? -1 : serverCpuMs() - server;
    return sample;
}

Sample measure(const std::function<void()>& action) {
    return measureRun(
        [&] {
            action();
            return true;
        },
        RUSAGE_SELF);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The member pointer picks the field, e.g. &Sample::ownCpuMs gives the median CPU time; when every
// server reading is -1 the median is -1 and prints as n/a.
double median(const Samples& samples, double Sample::*field = &Sample::ms) {
    std::vector<double> values;
    for (const Sample& s : samples)
        values.push_back(s.*field);
    return median(values);
}

// A label padded to a width in characters (printf would count the bytes of an accented letter).
QByteArray label(const char* text, int width) {
    // leftJustified counts characters, so "Előírás", 7 characters but 10 bytes in UTF-8, still
    // lines up.
    return QString::fromUtf8(text).leftJustified(width).toUtf8();
}

void printTimes(const char* what, const Samples& samples) {
    std::vector<double> ms;
    for (const Sample& s : samples)
        ms.push_back(s.ms);
    std::sort(ms.begin(), ms.end());
    // The medians come from median(samples); min and max from the sorted copy.
    std::printf("  %s median %7.1f ms (min %7.1f, max %7.1f); CPU own %5.0f ms, server ",
                label(what, 40).constData(), median(samples), ms.front(), ms.back(),
                median(samples, &Sample::ownCpuMs));
    const double server = median(samples, &Sample::serverCpuMs);
    if (server < 0)
        std::printf("n/a\n");
    else
        std::printf("%5.0f ms\n", server);
}

// The target is met only when the value is strictly below it.
void printVerdict(const char* what, double value, double target, const char* unit) {
    std::printf("  %s %7.2f %s (target under %.2f: %s)\n", label(what, 46).constData(), value, unit,
                target, value < target ? "met" : "MISSED");
}

// Keeps the text of the last box so a step can check the window's closing message; an error box
// prints and sets failed, which stops the bench.
class PrintedBoxes final : public ui::MessageService {
public:
    void information(QWidget*, const QString& t) override { last = t; }
    ui::Confirm confirm(QWidget*, const QString& t) override {
        last = t;
        return ui::Confirm::Yes;
    }
    bool question(QWidget*, const QString& t) override {
        last = t;
        return true;
    }
    void error(QWidget*, const QString& t) override {
        std::printf("  [error box] %s\n", qPrintable(t));
        failed = true;
    }
    QString last;
    bool failed = false;
};
// Points at the service after main hands its ownership to ui::setMessageService.
PrintedBoxes* boxes = nullptr;

// Runs SQL text in the mariadb client, connecting like the program (TCP, cp1250), output thrown
// away; the time it took (process and connection included), ms -1 when it failed.
Sample clientRun(const QString& sqlText) {
    const sql::Settings settings = sql::Settings::fromEnvironment();
    QTemporaryFile batch;
    // The SQL is encoded in cp1250, the character set the client connects with; any file failure
    // returns a Sample with ms -1.
    if (!batch.open() || batch.write(sql::cp1250::encode(sqlText)) < 0 || !batch.flush())
        return {};
    QProcess client;
    const QStringList arguments = bench::readyClient(settings, client);
    client.setStandardInputFile(batch.fileName());
    client.setStandardOutputFile(QProcess::nullDevice());
    // Measured with RUSAGE_CHILDREN, as the client is a child process this lambda waits for.
    return measureRun(
        [&] {
            client.start(QStringLiteral("mariadb"), arguments);
            // A ten-minute limit; a timeout, crash or nonzero exit counts as failure.
            if (client.waitForFinished(600000) && client.exitStatus() == QProcess::NormalExit &&
                client.exitCode() == 0)
                return true;
            std::printf("  mariadb client failed: %s\n", client.readAllStandardError().constData());
            return false;
        },
        RUSAGE_CHILDREN);
}

// First column of the first row through ZQ13; empty when there is no row.
QString scalar(const QString& sqlText) {
    sql::Query& q = *Data->ZQ13;
    q.close();
    q.setSql({sqlText});
    q.open();
    return q.isEmpty() ? QString() : q.text(0, 0);
}

void click(QWidget& window, const char* button) {
    window.findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

bool openingOfThePrescription() {
    std::printf("Opening \"Előírás\" (both lists)\n");
    Samples program;
    Samples client;
    Samples clientPage;
    double firstPeak = 0;
    for (int run = 0; run < kRuns; ++run) {
        // The window is created, shown and destroyed inside the timed lambda, so its destruction
        // is counted as well.
        program.push_back(measure([] {
            TForm25 window;
            window.show();
        }));
        // Peak memory is read once, right after the first opening.
        if (run == 0)
            firstPeak = peakMb();
        // One batch with both whole lists; the second replaces the prescription list with its
        // first page.
        client.push_back(clientRun(QString::fromUtf8(kShareList) + kPrescriptionList));
        clientPage.push_back(clientRun(QString::fromUtf8(kShareList) + kPrescriptionFirstPage));
        // Stops at the first failed client run or any error box.
        if (client.back().ms < 0 || clientPage.back().ms < 0 || boxes->failed)
            return false;
    }
    printTimes("program: create, show, both lists", program);
    printTimes("mariadb client: the same two results", client);
    printTimes("mariadb client: shares, first page of the list", clientPage);
    printVerdict("ratio program / client", median(program) / median(client), 2.0, "x");
    printVerdict("ratio program / client (first page)", median(program) / median(clientPage), 2.0,
                 "x");
    printVerdict("peak memory after the first opening", firstPeak, 250.0, "MB");
    return true;
}

// Rates differ from run to run, so that every run writes every share.
bool calculation() {
    std::printf("\"Számítás\" of the rate window\n");
    TForm24 window;
    window.show();
    auto* grid = window.findChild<fee::StringGrid*>(QStringLiteral("StringGrid1"));
    std::printf("  %d branches\n", grid->rowCount());
    Samples program;
    Samples client;
    for (int run = 0; run < kRuns; ++run) {
        QString batch = QStringLiteral("START TRANSACTION;\n");
        for (int row = 1; row <= grid->rowCount(); ++row) {
            // E.g. run 0 gives 1200 on row 1 and 1400 on row 2; the grid gets "1200,5" with a
            // decimal comma, while the client writes rate + 1, so its updates change the values
            // the program just wrote.
            const int rate = 1000 + 200 * row + 10 * run;
            grid->setCell(2, row, QString::number(rate) + QStringLiteral(",5"), true);
            batch += QStringLiteral("UPDATE hanyad, hrsz SET hanyad.hDij = %1.5 * hHA WHERE "
                                    "(hanyad.hHrszkod = hrsz.tKod) AND (hrsz.tMuvag = '%2');\n")
                         .arg(rate + 1)
                         .arg(grid->cell(1, row).replace(QLatin1Char('\''), QStringLiteral("''")));
        }
        batch += QStringLiteral("COMMIT;\n");
        program.push_back(measure([&] { click(window, "Button5"); }));
        // The press counts only if the last box reads "Számítás vége." and no error box appeared.
        if (boxes->last != QStringLiteral("Számítás vége.") || boxes->failed)
            return false;
        client.push_back(clientRun(batch));
        if (client.back().ms < 0)
            return false;
    }
    printTimes("program: press \"Számítás\"", program);
    printTimes("mariadb client: the same updates", client);
    printVerdict("program, median", median(program) / 1000.0, 1.0, "s");
    return true;
}

bool prescription() {
    std::printf("\"Előírás készítés\" and \"Előírás visszavonás\" of %s (%s shares, %s earlier "
                "rows)\n",
                qPrintable(kYear),
                qPrintable(scalar(QStringLiteral("SELECT COUNT(*) FROM hanyad"))),
                qPrintable(scalar(QStringLiteral("SELECT COUNT(*) FROM dij"))));
    // Mirrors the program's writes: locks a row of the year if any, inserts one row per share,
    // then numbers new rows from their IDd.
    const QString make = QStringLiteral("START TRANSACTION;\n"
                                        "SELECT IDd FROM dij WHERE dEv = '%1' LIMIT 1 FOR UPDATE;\n"
                                        "INSERT INTO dij ( dBerlokod, dHKod, dFt, dEv ) "
                                        "SELECT hBerlokod, hKod, hDij, '%1' FROM hanyad;\n"
                                        "UPDATE dij SET dKod = IDd WHERE dKod < 0 AND dEv = '%1';\n"
                                        "COMMIT;\n")
                             .arg(kYear);
    const QString revoke = QStringLiteral("DELETE FROM dij WHERE dEv = '%1';\n").arg(kYear);
    const QString shareList = QString::fromUtf8(kShareList);
    const QString prescriptionList = QString::fromUtf8(kPrescriptionList);

    TForm25 window;
    window.show();
    // The year is typed into Edit1 once; both buttons act on it.
    window.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(kYear);
    const QString firstPage = QString::fromUtf8(kPrescriptionFirstPage);
    Samples pressMake, pressRevoke, make_, revoke_, clientMake, clientRevoke, clientMakeLists,
        clientRevokeList, clientMakePage, clientRevokePage;
    // Every make in a run is followed by a revoke, through the window, through TForm25 directly
    // and through the client, so each run starts with no rows of the year.
    for (int run = 0; run < kRuns; ++run) {
        pressMake.push_back(measure([&] { click(window, "Button2"); }));
        if (boxes->last != QStringLiteral("Elöirás bevitel vége.") || boxes->failed)
            return false;
        pressRevoke.push_back(measure([&] { click(window, "Button5"); }));
        make_.push_back(measure([] {
            // A result other than Written is printed but does not stop the run.
            if (TForm25::prescribe(kYear) != TForm25::Made::Written)
                std::printf("  the year was taken\n");
        }));
        revoke_.push_back(measure([] { TForm25::revoke(kYear); }));
        clientMake.push_back(clientRun(make));
        clientRevoke.push_back(clientRun(revoke));
        clientMakeLists.push_back(clientRun(make + shareList + prescriptionList));
        clientRevokeList.push_back(clientRun(revoke + prescriptionList));
        clientMakePage.push_back(clientRun(make + shareList + firstPage));
        clientRevokePage.push_back(clientRun(revoke + firstPage));
        for (const Sample& sample :
             {clientMake.back(), clientRevoke.back(), clientMakeLists.back(),
              clientRevokeList.back(), clientMakePage.back(), clientRevokePage.back()})
            if (sample.ms < 0)
                return false;
        if (boxes->failed)
            return false;
    }
    // After the paired makes and revokes this count is expected to be 0.
    std::printf("  rows of %s after the runs: %s\n", qPrintable(kYear),
                qPrintable(scalar(QStringLiteral("SELECT COUNT(*) FROM dij WHERE dEv = '") + kYear +
                                  QStringLiteral("'"))));
    std::printf(
        " The writes of \"Előírás készítés\" (transaction: year check, insert, numbering)\n");
    printTimes("program", make_);
    printTimes("mariadb client", clientMake);
    printVerdict("program, median", median(make_) / 1000.0, 2.0, "s");
    printVerdict("ratio program / client", median(make_) / median(clientMake), 1.5, "x");
    std::printf(" The press \"Előírás készítés\" (the writes, then both lists read again)\n");
    printTimes("program", pressMake);
    printTimes("mariadb client, the whole list", clientMakeLists);
    printTimes("mariadb client, the list's first page", clientMakePage);
    printVerdict("program, median", median(pressMake) / 1000.0, 2.0, "s");
    printVerdict("ratio program / client (whole list)", median(pressMake) / median(clientMakeLists),
                 1.5, "x");
    printVerdict("ratio program / client (first page)", median(pressMake) / median(clientMakePage),
                 1.5, "x");
    std::printf(" The deletion of \"Előírás visszavonás\"\n");
    printTimes("program", revoke_);
    printTimes("mariadb client", clientRevoke);
    printVerdict("program, median", median(revoke_) / 1000.0, 1.0, "s");
    std::printf(" The press \"Előírás visszavonás\" (the deletion, then the list read again)\n");
    printTimes("program", pressRevoke);
    printTimes("mariadb client, the whole list", clientRevokeList);
    printTimes("mariadb client, the list's first page", clientRevokePage);
    printVerdict("program, median", median(pressRevoke) / 1000.0, 1.0, "s");
    printVerdict("ratio program / client (first page)",
                 median(pressRevoke) / median(clientRevokePage), 1.5, "x");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Ownership moves to ui; boxes keeps a raw pointer for the checks.
    auto service = std::make_unique<PrintedBoxes>();
    boxes = service.get();
    ui::setMessageService(std::move(service));
    // Windows opened from another window are only shown and return 0, so no step blocks.
    ui::setModalRunner([](QDialog& d) {
        d.show();
        return 0;
    });
    conv::installProcessWide();
    int status = 0;
    try {
        Data = new TData();
        Data->openTables();
        std::printf("Fee windows (database %s)\n", qPrintable(Data->ZCon1.settings().database));
        // The server's CPU time, when it runs here and its process can be read.
        QFile pidFile(scalar(QStringLiteral("SELECT @@pid_file")));
        if (pidFile.open(QIODevice::ReadOnly))
            serverStat = QStringLiteral("/proc/%1/stat").arg(pidFile.readAll().trimmed().toInt());
        // Parts by name on the command line ("opening", "calculation", "prescription"); all by
        // default.
        const QStringList wanted = app.arguments().mid(1);
        // A part runs only while nothing has failed and when it is named or no names were given,
        // e.g. the argument "calculation" runs only that part.
        const auto run = [&](const char* name, bool (*part)()) {
            if (status == 0 && (wanted.isEmpty() || wanted.contains(QLatin1String(name))) &&
                !part())
                status = 1;
        };
        run("opening", openingOfThePrescription);
        run("calculation", calculation);
        run("prescription", prescription);
    } catch (const sql::Error& e) {
        // Prints the error's code and message and exits with status 1.
        std::printf("  database error %u: %s\n", e.code(), qPrintable(e.message()));
        status = 1;
    }
    delete Data;
    return status;
}

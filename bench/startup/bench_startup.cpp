// Times the start-up beyond the loading box on a large register: the data module, the connection
// and the eight tables, alone and inside the main window's constructor; prints the peak memory.
// The database is the one TAVRELO_DB_* names (bench/run fills it with the large register).
#include "Unit1.h"
#include "Unit2.h"
#include "conv/Conventions.h"
#include "sql/Error.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kRuns = 7;
constexpr double kTargetMs = 300.0;
constexpr double kTargetMb = 150.0;

double peakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in kilobytes
}

double elapsedMs(const std::function<void()>& action) {
    QElapsedTimer timer;
    timer.start();
    action();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The first run (what the operator waits for) and the median of the rest.
void printTimes(const char* what, const std::vector<double>& ms) {
    std::vector<double> rest(ms.begin() + 1, ms.end());
    std::sort(rest.begin(), rest.end());
    std::printf("  %-44s first %7.1f ms   then median %6.1f ms (min %.1f, max %.1f)\n", what,
                ms.front(), rest[rest.size() / 2], rest.front(), rest.back());
}

// What the main window does beyond the loading box (TForm1::startDatabase).
void startData() {
    Data = new TData();
    Data->openTables();
}

class FailingBoxes final : public ui::MessageService {
public:
    void information(QWidget*, const QString& t) override { print("információ", t); }
    ui::Confirm confirm(QWidget*, const QString& t) override {
        print("megerősítés", t);
        failed = true;
        return ui::Confirm::Yes;
    }
    bool question(QWidget*, const QString& t) override {
        print("kérdés", t);
        return false;
    }
    void error(QWidget*, const QString& t) override {
        print("hiba", t);
        failed = true;
    }
    bool failed = false;

private:
    static void print(const char* kind, const QString& text) {
        std::printf("  [%s] %s\n", kind, qPrintable(text));
    }
};

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    auto boxes = std::make_unique<FailingBoxes>();
    FailingBoxes& shown = *boxes;
    ui::setMessageService(std::move(boxes));
    // The loading box is passed at once: its second is a fixed wait, not start-up work.
    ui::setModalRunner([](QDialog&) { return int(QDialog::Accepted); });

    std::printf("Start-up beyond the loading box (database %s)\n",
                qPrintable(sql::Settings::fromEnvironment().database));

    // The main window as the program creates it; its first run is the program's real start.
    std::vector<double> window;
    double firstStartPeakMb = 0;
    for (int i = 0; i < kRuns; ++i) {
        std::unique_ptr<TForm1> form;
        window.push_back(elapsedMs([&] { form = std::make_unique<TForm1>(); }));
        if (shown.failed) {
            std::printf("  start-up failed: is the large register there?\n");
            return 1;
        }
        if (i == 0) {
            firstStartPeakMb = peakMb();
            try {
                std::printf("  rows:");
                for (sql::Table* t : Data->tables())
                    std::printf(" %s %d", qPrintable(t->tableName()), t->recordCount());
                std::printf("\n");
            } catch (const sql::Error& e) {
                std::printf("  %s\n", qPrintable(e.message()));
                return 1;
            }
        }
    }
    printTimes("TForm1 constructor (menu, data, 8 tables)", window);

    // The data module alone: create, connect, close and open the eight tables.
    std::vector<double> data;
    for (int i = 0; i < kRuns; ++i) {
        try {
            data.push_back(elapsedMs(startData));
        } catch (const sql::Error& e) {
            std::printf("  %s\n", qPrintable(e.message()));
            return 1;
        }
        delete Data;
        Data = nullptr;
    }
    printTimes("data module, connect, 8 tables", data);

    std::printf("  peak memory after the first start %.1f MB, after all runs %.1f MB\n",
                firstStartPeakMb, peakMb());
    std::printf("  targets: start-up under %.0f ms: %s; memory under %.0f MB: %s\n", kTargetMs,
                window.front() < kTargetMs ? "met" : "MISSED", kTargetMb,
                firstStartPeakMb < kTargetMb ? "met" : "MISSED");
    conv::resetToDefaults();
    return 0;
}

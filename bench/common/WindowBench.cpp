/*
 * Shared helpers of the window benchmarks: PrintedBoxes writes boxes to standard output,
 * showUntilPainted pumps events until a preview paints, and measure times an action repeatedly and
 * hands the times to report.
 */
#include "WindowBench.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPrintPreviewWidget>
#include <algorithm>
#include <cstdio>

namespace bench {

void PrintedBoxes::information(QWidget*, const QString& text) {
    std::printf("  [box] %s\n", qPrintable(text));
}

void PrintedBoxes::error(QWidget*, const QString& text) {
    std::printf("  [error] %s\n", qPrintable(text));
}

void showUntilPainted(QDialog& dialog) {
    auto* view = dialog.findChild<QPrintPreviewWidget*>();
    bool painted = false;
    if (view)
        QObject::connect(view, &QPrintPreviewWidget::paintRequested, &dialog,
                         [&painted] { painted = true; });
    dialog.show();
    // Waits in event slices of up to 50 ms until paintRequested fires; without a preview it only
    // shows the dialog and processes pending events once.
    while (view && !painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
}

void report(const char* what, std::vector<double> ms) {
    // The first time is reported apart, as it carries first-use costs; e.g. six runs give the
    // first plus the median of the other five, the third of them sorted.
    const double first = ms.front();
    ms.erase(ms.begin());
    std::sort(ms.begin(), ms.end());
    std::printf("  %-44s first %7.1f ms   then median %7.1f ms (min %.1f, max %.1f)\n", what, first,
                ms[ms.size() / 2], ms.front(), ms.back());
}

void measure(const char* what, const std::function<void()>& action, int runs) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        action();
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    report(what, std::move(ms));
}

} // namespace bench

#include "Tests.h"

#include <QApplication>
#include <QtTest>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    int failures = 0;
    TemplateTest templates;
    failures += QTest::qExec(&templates, argc, argv);
    PrepareTest prepare;
    failures += QTest::qExec(&prepare, argc, argv);
    ReportTest reports;
    failures += QTest::qExec(&reports, argc, argv);
    // Last: it switches the printer to landscape, which nothing switches back in a program.
    OutputTest output;
    failures += QTest::qExec(&output, argc, argv);
    return failures == 0 ? 0 : 1;
}

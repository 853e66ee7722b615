// main() for a QtTest program with windows: runs offscreen unless QT_QPA_PLATFORM says otherwise.
#pragma once

#include <QApplication>
#include <QtTest>

namespace testsupport {

// Windows need no screen: the offscreen platform unless the caller chose another.
inline void preferOffscreen() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace testsupport

// Like QTEST_MAIN, with the offscreen default; link Qt6::Widgets and Qt6::Test.
#define TAVRELO_TEST_MAIN(TestObject)                                                              \
    int main(int argc, char* argv[]) {                                                             \
        testsupport::preferOffscreen();                                                            \
        QApplication app(argc, argv);                                                              \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

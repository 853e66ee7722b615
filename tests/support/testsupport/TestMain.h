// main() for a QtTest program with windows: runs offscreen unless QT_QPA_PLATFORM says otherwise.
#pragma once

#include <QApplication>
#include <QDir>
#include <QTemporaryFile>
#include <QtTest>

namespace testsupport {

// The operator's screen for window tests that depend on it: the offscreen platform with one
// screen of the given size, unless QT_QPA_PLATFORM names a real platform (an X server). Create it
// before the application object and keep it until the end.
class OffscreenScreen {
public:
    OffscreenScreen(int width, int height) {
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        if (!platform.isEmpty() && platform != "offscreen")
            return;
        m_config.setFileTemplate(QDir::tempPath() + QStringLiteral("/tavrelo-screen-XXXXXX.json"));
        if (!m_config.open())
            qFatal("Cannot write the offscreen screen configuration");
        m_config.write(QStringLiteral("{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, "
                                      "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, "
                                      "\"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                           .arg(width)
                           .arg(height)
                           .toUtf8());
        m_config.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + m_config.fileName().toLocal8Bit());
    }

private:
    QTemporaryFile m_config;
};

// Windows need no screen: the offscreen platform with the operators' 1280x1024 screen, unless the
// caller chose another platform. Call before the application object is made.
inline void preferOffscreen() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static OffscreenScreen screen(1280, 1024);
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

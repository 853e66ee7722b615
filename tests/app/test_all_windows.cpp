// Every window the main menu opens, opened once at its real size on a 1280x1024 screen over a
// small register written by plain SQL: no control or field the code names may be missing, and no
// error box may come up.
#include "MenuWindows.h"
#include "Unit2.h"
#include "WindowTest.h"
#include "conv/Conventions.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/TestMain.h"
#include "ui/Wiring.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QtTest>

using namespace windowtest;

class AllWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testsupport::useFreshDatabase(QStringLiteral("t_app_all_windows"));
        // Rows as another tool writes them: NULLs where the program would write a value.
        testsupport::adminExec(QStringLiteral(
            "INSERT INTO berlo (bNev) VALUES ('Őrségi Vadásztársaság');"
            "INSERT INTO hrsz (tKod,tHRSZ,tTelepules,tHA,tAK,tHanyad,tMuvag) VALUES "
            "(1,'012/3','Őriszentpéter',1.2345,NULL,4,'szántó'),(2,'045/1','Szalafő',2,3,2,NULL);"
            "INSERT INTO tulaj (jKod,jNeve) VALUES (1,'Kovács Ödön'),(2,NULL);"
            "INSERT INTO hanyad (hKod,hHRSZkod,hNEVkod,hHanyada,hHanyad,hHa) VALUES "
            "(1,1,1,1,4,0.3086),(2,2,2,1,2,1);"
            "INSERT INTO meghatalm (mMzottKod,mMzoKod,mHrszKod,mHkod) VALUES (1,1,1,1);"
            "INSERT INTO dij (dKod,dHkod,dEv,dFt) VALUES (1,1,'2009',463),(2,2,'2009',NULL);"
            "INSERT INTO kifiz (kKod,kNevKod,kDatum,kKiFt,kBizszam,kSzoveg) VALUES "
            "(1,1,'2009-05-04',463,1,'Bérleti díj')"));
        conv::installProcessWide();
        Data = new TData();
        Data->openTables();
    }
    void cleanupTestCase() {
        delete Data;
        Data = nullptr;
    }

    void eachMenuWindowOpensWhole_data() {
        QTest::addColumn<QString>("entry");
        for (const auto& [entry, factory] : registerMenuWindows())
            QTest::newRow(qPrintable(entry)) << entry;
    }
    void eachMenuWindowOpensWhole() {
        QFETCH(QString, entry);
        ScriptedMessages& messages = installScriptedMessages();
        ui::clearWiringFaults();
        QWidget mainWindow;
        mainWindow.resize(605, 186);
        std::unique_ptr<QDialog> window;
        try {
            window = registerMenuWindows().at(entry)(&mainWindow);
        } catch (const ui::WiringError& e) {
            QFAIL(e.what());
        }
        QVERIFY(window);
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCoreApplication::processEvents();
        // The whole window is on the screen.
        const QRect screen = window->screen()->geometry();
        QVERIFY2(screen.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1 x %2").arg(window->width()).arg(window->height())));
        QVERIFY2(ui::wiringFaults().isEmpty(), qPrintable(ui::wiringFaults().join('\n')));
        QVERIFY2(messages.shown.empty(), qPrintable(messages.texts().join('\n')));
        window->close();
    }
};

TAVRELO_TEST_MAIN(AllWindowsTest)
#include "test_all_windows.moc"

// The agents list, the principals of an agent and the two pickers, driven as the operator drives
// them.
#include "WindowTest.h"

#include "Handover.h"
#include "Unit2.h"
#include "Unit20.h"
#include "Unit21.h"
#include "Unit22.h"
#include "Unit23.h"

#include "DbWidgets.h"
#include "Nyomtat.h"
#include "conv/Conventions.h"
#include "report/PreviewDialog.h"
#include "testsupport/TestDatabase.h"

#include "testsupport/TestMain.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <sys/resource.h>

using namespace windowtest;
using testsupport::adminExec;
using testsupport::adminQuery;
using testsupport::adminValue;

namespace {

// Lots, owners and shares as another tool writes them: NULLs, quotes, Hungarian letters, a lot
// without lessee code, and a fraction with a large denominator, where dividing before
// multiplying loses the fourth decimal.
void landRegister() {
    // Written before every test, since init empties these tables. The share areas the totals below
    // rest on, as lot area times numerator over denominator: share 1 is 2.5·1/3 = 0.8333, share 2
    // is 1.2·1/4 = 0.3000, share 3 is 2.5·2/3 = 1.6667, share 4 is 1.2·3/4 = 0.9000, share 5 is
    // 12.3457·2500000/6000000 = 5.1440 and share 6 is 10·1/3 = 3.3333. Owner 5 (Ürge Ármin) and
    // owner 6 hold no share.
    adminExec(QStringLiteral(
        "INSERT INTO hrsz (tKod,tHRSZ,tTelepules,tHA,tHanyad,tBERLOkod,tFekves) VALUES "
        "(1,'012/1','Őriszentpéter',2.5,3,1,'külterület'),"
        "(2,'012/2','Szalafő',1.2,4,1,NULL),"
        "(3,'0345','Ispánk',12.3457,6000000,NULL,NULL),"
        "(4,'07/3','Kondorfa',10,3,1,'');"
        "INSERT INTO tulaj (jKod,jNeve,jSzul,jAnyja,jIrszam,jHelyseg,jUtca,jAdoazon,jMegjegyzes,"
        "jBERLOkod) VALUES "
        "(2,'Őri Ödön','1950','Szabó Éva','9941','Őriszentpéter','Fő út 3.','8312345678',"
        "'unokaöccse intézi',1),"
        "(3,'Oláh Péter','1971','Kiss Anna','9942','Szalafő','Templom u. 1.','8323456789',"
        "'nyugdíjas; \"Öreghegy\"',1),"
        "(4,'Kiss \"Bubu\" Anna',NULL,NULL,NULL,'Ispánk','Fő út 1/A.',NULL,NULL,NULL),"
        "(5,'Ürge Ármin','1980','Tóth Ida','9943','Kondorfa','Rét u. 2.','8345678901','',1),"
        "(6,'Zsoldos Zénó','1944','Vass Ágnes','9944','Bajánsenye','Dózsa u. 5.','8356789012',"
        "'',1);"
        "INSERT INTO hanyad (hKod,hHRSZkod,hNEVkod,hHanyada,hHanyad,hBERLOkod) VALUES "
        "(1,1,2,1,3,1),(2,2,2,1,4,1),"
        "(3,1,3,2,3,1),(4,2,3,3,4,1),(5,3,3,2500000,6000000,NULL),"
        "(6,4,4,1,3,NULL)"));
}

// Zsoldos Zénó is an agent already: his own share would be none, he collects for one share of
// Oláh Péter and one of Kiss Anna, and one row names a share that no longer exists.
void otherAgent() {
    // Columns are agent, principal, lot, lessee and share; the third row's share 99 is not in
    // hanyad, so windows that join on the share leave it out.
    adminExec(
        QStringLiteral("INSERT INTO meghatalm (mMzottKod,mMzoKod,mHrszKod,mBerloKod,mHkod) VALUES "
                       "(6,3,1,1,3),(6,4,4,NULL,6),(6,4,4,1,99)"));
}

// Reads the field on the dataset's current row, as text in the process-wide conventions (decimal
// comma).
QString field(sql::Dataset* rows, const char* name) {
    return rows->fieldByName(QString::fromLatin1(name)).asString();
}

// Walks every row from the first to eof, so it changes the current row; the saved position is put
// back so a test can read a whole column and still check which row the window stands on.
QStringList column(sql::Dataset* rows, const char* name) {
    QStringList values;
    const int keep = rows->currentRow();
    for (rows->first(); !rows->eof(); rows->next())
        values << field(rows, name);
    rows->setCurrentRow(keep);
    return values;
}

// The agent's rows in the table: "principal:share", sorted.
QStringList powersOf(int agent) {
    // Only principal and share are kept, as "mMzoKod:mHkod"; lot and lessee are fetched but not
    // compared.
    QStringList rows;
    for (const QStringList& r :
         adminQuery(QStringLiteral("SELECT mMzoKod, mHkod, mHrszKod, mBerloKod FROM meghatalm "
                                   "WHERE mMzottKod = %1")
                        .arg(agent)))
        rows << r.value(0) + ':' + r.value(1);
    // The query has no ORDER BY, so sorting makes the comparison independent of the server's row
    // order.
    rows.sort();
    return rows;
}

// Edit3 holds the principals window's total area as text with four decimals, e.g. "1,1333".
QString edit3(QDialog& w) {
    return w.findChild<QLineEdit*>(QStringLiteral("Edit3"))->text();
}

// The operator clicks the grid row whose field has that value.
void clickRow(QDialog& w, const char* grid, sql::Dataset* rows, const char* name,
              const QString& value) {
    // With no break the last matching row wins; the current row is put back before the click, so
    // the final check proves that the click itself moved the dataset.
    const int keep = rows->currentRow();
    int row = -1;
    for (rows->first(); !rows->eof(); rows->next())
        if (field(rows, name) == value)
            row = rows->currentRow();
    rows->setCurrentRow(keep);
    // A value that no row has fails here and names the missing value.
    QVERIFY2(row >= 0, qPrintable(value));
    auto* view = w.findChild<app::DbGrid*>(QString::fromLatin1(grid));
    // Column 1 of the row is clicked; scrolling first makes sure the cell has a visible rectangle
    // to click in.
    const QModelIndex index = view->model()->index(row, 1);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QCOMPARE(rows->currentRow(), row);
}

// Searches a list by the beginning of a name (pasted, as QTest types only Latin-1), then "Keres".
void searchOwner(QDialog& picker, const QString& prefix) {
    // The list's own search button, Button6, runs the search after the text is in the box.
    auto* edit = picker.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    edit->setFocus();
    edit->clear();
    // insert() puts the text in at once, so letters such as "ő" reach the box that key clicks
    // could not type.
    edit->insert(prefix);
    click(picker, "Button6");
}

// CPU time this process used, in milliseconds.
double cpuMs() {
    // getrusage with RUSAGE_SELF gives user and system time used by this process so far; only a
    // difference of two calls is meaningful.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Seconds become milliseconds by ×1000 and microseconds by ÷1000; user and system parts are
    // added together.
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// Lets the event loop run for `ms` milliseconds, waiting for events as the program does.
void runEventLoop(int ms) {
    // A real event loop blocks waiting for events, so a window that keeps waking the program shows
    // up as CPU time in cpuMs.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Answers the next real message box by Esc and gives back its text.
class RealBoxAnswer : public QObject {
public:
    // Polls every 20 ms for an active modal QMessageBox; each box it finds has its text appended
    // to texts and is answered by Esc. The timer is a member, so polling ends when the object goes
    // out of scope.
    RealBoxAnswer() {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            texts << box->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        m_timer.start(20);
    }
    QStringList texts;

private:
    QTimer m_timer;
};

} // namespace

// Each test starts from the land register written by init, with the one lessee from initTestCase
// and the scripted message service whose texts the tests compare.
class TestAttorney : public QObject {
    Q_OBJECT
    ScriptedMessages* messages = nullptr;

    // Keeps the service installScriptedMessages returns; called again after a test that put the
    // real message box in place.
    void useScriptedMessages() { messages = &installScriptedMessages(); }

private slots:
    void initTestCase() {
        // The fresh database and the conventions come before TData, so the data module opens
        // against this test's schema with decimal commas.
        testsupport::useFreshDatabase(QStringLiteral("t_attorney"));
        conv::installProcessWide();
        useScriptedMessages();
        Data = new TData();
        // The lessee is written after TData exists but before openTables, so the opened tables
        // hold it; the printed list later expects its name.
        adminExec(QStringLiteral(
            "INSERT INTO berlo (bNev,bIrszam,bHelyseg,bUtca,bAdoszam) VALUES "
            "('Őrségi Vadásztársaság','9941','Őriszentpéter','Fő út 12.','18881234-1-18')"));
        // Opened once for the whole run; later rows from adminExec are seen only where a window
        // reruns its query.
        Data->openTables();
    }
    void cleanupTestCase() {
        delete Data;
        Data = nullptr;
    }
    void init() {
        // The trigger is dropped first because a failing check in failedWriteLeavesNoRow returns
        // before that test drops it. berlo is not emptied: its one row must stay for every test.
        adminExec(QStringLiteral("DROP TRIGGER IF EXISTS meghatalm_refuses; "
                                 "DELETE FROM hrsz; DELETE FROM tulaj; DELETE FROM hanyad; "
                                 "DELETE FROM meghatalm"));
        app::resetHandover();
        messages->clear();
        // Owners, lots and shares come back with the same codes each time, so expected codes such
        // as "3:5" hold in every test.
        landRegister();
    }

    // An owner with two shares becomes an agent, gains a principal with three shares, the same
    // principal again adds nothing, one row and then the agent with all his powers go.
    void agentPrincipalsAndDeletion() {
        // Agent 6 is listed from the start; the list must show him alone before the new agent
        // appears and again after that agent is deleted.
        otherAgent();
        // Each step answers the next modal window in the order they open: the list, the new-agent
        // picker, the principals window and two principal pickers, as shownWindows checks at the
        // end.
        ModalScript script;
        script.then([](QDialog& list) {
            QCOMPARE(list.windowTitle(), QStringLiteral("Meghatalmazottak listája"));
            QCOMPARE(list.findChild<QLabel*>("Label18")->text(),
                     QStringLiteral("A lista \"Név\" sorrend szerint ( klikk az \"Helységnév\", "
                                    "\"Kód\"oszlop fejlécre )"));
            QCOMPARE(column(Data->ZQ50, "jNeve"), QStringList{"Zsoldos Zénó"});
            // Button2 opens the agent picker (the second step); on choosing Őri Ödön (code 2) his
            // own shares 1 and 2 are written with him as both agent and principal.
            click(list, "Button2");
            // He is an agent of his own two shares, and the list stands on him.
            QCOMPARE(powersOf(2), (QStringList{"2:1", "2:2"}));
            QCOMPARE(adminValue("SELECT GROUP_CONCAT(CONCAT(mHrszKod,'/',mBerloKod) ORDER BY "
                                "mHkod) FROM meghatalm WHERE mMzottKod=2"),
                     QStringLiteral("1/1,2/1"));
            // The chosen agent's code is handed over as the text "2", which the principals window
            // then uses.
            QCOMPARE(g_agent_key, QStringLiteral("2"));
            QCOMPARE(column(Data->ZQ50, "jNeve"), (QStringList{"Őri Ödön", "Zsoldos Zénó"}));
            QCOMPARE(field(Data->ZQ50, "jNeve"), QStringLiteral("Őri Ödön"));
            // Button1 opens the principals window for the agent the list stands on (the third
            // step).
            click(list, "Button1");
            // Back from the principals: one row left, the list still on him.
            QCOMPARE(field(Data->ZQ50, "jNeve"), QStringLiteral("Őri Ödön"));
            // Button4 deletes the agent: every row naming him as agent goes, his owner row in
            // tulaj stays, and agent 6's rows, including the one with the missing share 99, are
            // untouched.
            click(list, "Button4");
            QCOMPARE(powersOf(2), QStringList());
            QCOMPARE(powersOf(6), (QStringList{"3:3", "4:6", "4:99"}));
            QCOMPARE(adminValue("SELECT COUNT(*) FROM tulaj WHERE jKod=2"), QStringLiteral("1"));
            QCOMPARE(column(Data->ZQ50, "jNeve"), QStringList{"Zsoldos Zénó"});
            // Button5 is pressed last and no further step is scripted, so it must open no modal
            // window.
            click(list, "Button5");
        });
        script.then([](QDialog& picker) {
            QCOMPARE(picker.windowTitle(), QStringLiteral("Új meghatalmazott kiválasztása "));
            // Lower-case "őr" finds "Őri Ödön", so the search ignores case for Hungarian letters.
            searchOwner(picker, QStringLiteral("őr"));
            QCOMPARE(field(Data->ZQ30, "jNeve"), QStringLiteral("Őri Ödön"));
            click(picker, "Button1");
            QVERIFY(!picker.isVisible());
        });
        script.then([this](QDialog& principals) {
            QCOMPARE(principals.windowTitle(), QStringLiteral("Meghatalmazók listája"));
            QCOMPARE(column(Data->ZQ51, "jNeve"), (QStringList{"Őri Ödön", "Őri Ödön"}));
            // Worked total: 0.8333 + 0.3000 = 1.1333, the areas of shares 1 and 2.
            QCOMPARE(edit3(principals), QStringLiteral("1,1333"));
            click(principals, "Button1");
            // Three more rows under his name; the total is the sum of the five share areas.
            QCOMPARE(powersOf(2), (QStringList{"2:1", "2:2", "3:3", "3:4", "3:5"}));
            QCOMPARE(
                column(Data->ZQ51, "jNeve"),
                (QStringList{"Oláh Péter", "Oláh Péter", "Oláh Péter", "Őri Ödön", "Őri Ödön"}));
            // Oláh's shares 3, 4 and 5 are added: 1.1333 + 1.6667 + 0.9000 + 5.1440 = 8.8440.
            QCOMPARE(edit3(principals), QStringLiteral("8,8440"));
            // Choosing Oláh Péter again finds all three of his shares already held: one box, no
            // new row, total unchanged.
            click(principals, "Button1");
            QCOMPARE(messages->texts(), QStringList{"Már szerepel a listában!"});
            QCOMPARE(powersOf(2).size(), 5);
            QCOMPARE(edit3(principals), QStringLiteral("8,8440"));
            // The row of the 0345 share goes, and its area leaves the total.
            clickRow(principals, "DBGrid1", Data->ZQ51, "tHRSZ", QStringLiteral("0345"));
            click(principals, "Button8");
            QCOMPARE(powersOf(2), (QStringList{"2:1", "2:2", "3:3", "3:4"}));
            QCOMPARE(powersOf(6), (QStringList{"3:3", "4:6", "4:99"}));
            QCOMPARE(Data->ZQ51->recordCount(), 4);
            // 8.8440 − 5.1440 = 3.7000.
            QCOMPARE(edit3(principals), QStringLiteral("3,7000"));
            clickRow(principals, "DBGrid1", Data->ZQ51, "tHRSZ", QStringLiteral("012/2"));
            click(principals, "Button2");
        });
        // Two identical steps, one for each press of Button1 in the principals step; both choose
        // Oláh Péter.
        for (int i = 0; i < 2; ++i)
            script.then([](QDialog& picker) {
                QCOMPARE(picker.windowTitle(), QStringLiteral("Meghatalmazó kiválasztása"));
                searchOwner(picker, QStringLiteral("Ol"));
                QCOMPARE(field(Data->ZQ31, "jNeve"), QStringLiteral("Oláh Péter"));
                click(picker, "Button1");
                QVERIFY(!picker.isVisible());
            });
        TForm21 list;
        // Runs through ui::showModal so the list itself is the first scripted step.
        ui::showModal(list);
        QVERIFY(script.finished());
        QCOMPARE(script.shownWindows,
                 (QStringList{"TForm21", "TForm22", "TForm20", "TForm23", "TForm23"}));
        QCOMPARE(messages->texts(), QStringList{"Már szerepel a listában!"});
    }

    // Only the shares the agent does not yet hold are written; with none new, the box and no row.
    void repeatedChoice_data() {
        QTest::addColumn<bool>("agentPicker");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("box");
        QTest::newRow("agent again, one own share missing")
            << true << "(3,3,1,1,3)" << QStringList{"3:3", "3:4", "3:5"} << false;
        QTest::newRow("agent again, every own share held")
            << true << "(3,3,1,1,3),(3,3,2,1,4),(3,3,3,NULL,5)" << QStringList{"3:3", "3:4", "3:5"}
            << true;
        QTest::newRow("principal again, one share missing")
            << false << "(2,2,1,1,1),(2,3,1,1,3),(2,3,2,1,4)"
            << QStringList{"2:1", "3:3", "3:4", "3:5"} << false;
        QTest::newRow("principal again, every share held")
            << false << "(2,2,1,1,1),(2,3,1,1,3),(2,3,2,1,4),(2,3,3,NULL,5)"
            << QStringList{"2:1", "3:3", "3:4", "3:5"} << true;
        // A share another agent holds is still entered for this one.
        QTest::newRow("principal of another agent")
            << false << "(6,3,1,1,3),(6,3,2,1,4),(6,3,3,NULL,5)" << QStringList{"3:3", "3:4", "3:5"}
            << false;
    }
    void repeatedChoice() {
        QFETCH(bool, agentPicker);
        QFETCH(QString, held);
        QFETCH(QStringList, after);
        QFETCH(bool, box);
        // held is a VALUES list in the column order agent, principal, lot, lessee, share.
        adminExec("INSERT INTO meghatalm (mMzottKod,mMzoKod,mHrszKod,mBerloKod,mHkod) VALUES " +
                  held);
        const int agent = agentPicker ? 3 : 2;
        // With the agent picker the chosen Oláh Péter (code 3) becomes the agent of his own
        // shares; with the principal picker agent 2 receives Oláh's shares 3, 4 and 5.
        g_agent_key = QString::number(agent);
        std::unique_ptr<OwnerPicker> picker;
        if (agentPicker)
            picker = std::make_unique<TForm22>();
        else
            picker = std::make_unique<TForm23>();
        picker->show();
        // Oláh Péter holds shares 3, 4 and 5, so "after" lists exactly those next to rows already
        // held; a box appears only when none of the three is new.
        searchOwner(*picker, QStringLiteral("Oláh"));
        click(*picker, "Button1");
        QCOMPARE(powersOf(agent), after);
        QCOMPARE(messages->texts(), box ? QStringList{"Már szerepel a listában!"} : QStringList());
        QVERIFY(!picker->isVisible());
        // Nothing without an agent is left behind.
        QCOMPARE(adminValue("SELECT COUNT(*) FROM meghatalm WHERE mMzottKod < 0"),
                 QStringLiteral("0"));
    }

    // The same through the real message box, closed with Esc.
    void repeatedChoiceRealBox() {
        // Őri Ödön already holds both his shares as his own agent, so choosing him again writes
        // nothing and brings the box.
        adminExec(QStringLiteral("INSERT INTO meghatalm (mMzottKod,mMzoKod,mHrszKod,mBerloKod,"
                                 "mHkod) VALUES (2,2,1,1,1),(2,2,2,1,2)"));
        // With no scripted service the program's own QMessageBox is shown and must be closed by
        // RealBoxAnswer.
        ui::setMessageService(nullptr);
        {
            // Declared before the picker so its timer is polling while click() waits in the box's
            // modal loop; leaving the block stops it.
            RealBoxAnswer operatorAnswers;
            TForm22 picker;
            picker.show();
            searchOwner(picker, QStringLiteral("Őri"));
            click(picker, "Button1");
            QCOMPARE(operatorAnswers.texts, QStringList{"Már szerepel a listában!"});
            QVERIFY(!picker.isVisible());
        }
        // Scripted messages are installed again for the tests that follow.
        useScriptedMessages();
        QCOMPARE(powersOf(2), (QStringList{"2:1", "2:2"}));
        QCOMPARE(g_agent_key, QStringLiteral("2"));
    }

    // An owner without shares writes nothing and gets no box; he does not become an agent.
    void ownerWithoutShares() {
        // Ürge Ármin (code 5) has no row in hanyad.
        TForm22 picker;
        picker.show();
        searchOwner(picker, QStringLiteral("Ürge"));
        click(picker, "Button1");
        QCOMPARE(adminValue("SELECT COUNT(*) FROM meghatalm"), QStringLiteral("0"));
        QVERIFY(messages->shown.empty());
        // The handover still takes his code, although no row names him.
        QCOMPARE(g_agent_key, QStringLiteral("5"));
    }

    // "Mégsem" and the close box close a picker without choosing.
    void pickerClosedWithoutChoosing_data() {
        QTest::addColumn<bool>("agentPicker");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("new agent, Mégsem") << true << false;
        QTest::newRow("new agent, close box") << true << true;
        QTest::newRow("principal, Mégsem") << false << false;
        QTest::newRow("principal, close box") << false << true;
    }
    void pickerClosedWithoutChoosing() {
        QFETCH(bool, agentPicker);
        QFETCH(bool, closeBox);
        // A key set beforehand must survive a picker closed without choosing.
        g_agent_key = QStringLiteral("6");
        std::unique_ptr<OwnerPicker> picker;
        if (agentPicker)
            picker = std::make_unique<TForm22>();
        else
            picker = std::make_unique<TForm23>();
        picker->show();
        searchOwner(*picker, QStringLiteral("Oláh"));
        // close() returns true only when the window accepts the close event, so a picker that
        // refused would fail here.
        if (closeBox)
            QVERIFY(picker->close());
        else
            click(*picker, "Button5");
        QVERIFY(!picker->isVisible());
        QCOMPARE(adminValue("SELECT COUNT(*) FROM meghatalm"), QStringLiteral("0"));
        QCOMPARE(g_agent_key, QStringLiteral("6"));
        QVERIFY(messages->shown.empty());
    }

    // A failure while the rows are written leaves no row at all: the picker tells it and closes.
    void failedWriteLeavesNoRow_data() {
        QTest::addColumn<bool>("agentPicker");
        QTest::addColumn<QString>("agent");
        QTest::newRow("new agent, refused share") << true << "3";
        QTest::newRow("principal, refused share") << false << "2";
        // The rows go in, then giving them to an agent code the column cannot hold fails.
        QTest::newRow("principal, agent code out of range") << false << "99999999999";
    }
    void failedWriteLeavesNoRow() {
        QFETCH(bool, agentPicker);
        QFETCH(QString, agent);
        // Only the two short agent codes get the trigger. It refuses share 5, Oláh's third share,
        // so his shares 3 and 4 would be written before the failure; zero rows afterwards means
        // the whole write is undone.
        if (agent.size() < 3)
            adminExec(QStringLiteral(
                "CREATE TRIGGER meghatalm_refuses BEFORE INSERT ON meghatalm FOR EACH ROW "
                "IF NEW.mHkod = 5 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'zárolt "
                "hányad'; END IF"));
        // "99999999999" has eleven digits, too many for the agent column, so the write fails
        // without the trigger.
        g_agent_key = agent;
        std::unique_ptr<OwnerPicker> picker;
        if (agentPicker)
            picker = std::make_unique<TForm22>();
        else
            picker = std::make_unique<TForm23>();
        picker->show();
        searchOwner(*picker, QStringLiteral("Oláh"));
        click(*picker, "Button1");
        // Exactly one box, whose text begins with the fixed "Hiba: …" prefix; the server's message
        // may follow it.
        QCOMPARE(messages->shown.size(), size_t(1));
        QVERIFY2(messages->texts().value(0).startsWith(
                     QStringLiteral("Hiba: Újban, INSERT-append a meghatalm-ban \n")),
                 qPrintable(messages->texts().value(0)));
        QVERIFY(!picker->isVisible());
        QCOMPARE(adminValue("SELECT COUNT(*) FROM meghatalm"), QStringLiteral("0"));
        // The connection is usable again: the next choice goes through.
        adminExec(QStringLiteral("DROP TRIGGER IF EXISTS meghatalm_refuses"));
        messages->clear();
        // A new principal choice for agent 2 proves that the connection works after the failed
        // write.
        g_agent_key = QStringLiteral("2");
        TForm23 again;
        again.show();
        searchOwner(again, QStringLiteral("Oláh"));
        click(again, "Button1");
        // All three of Oláh's shares are written this time, since the trigger is gone.
        QCOMPARE(powersOf(2), (QStringList{"3:3", "3:4", "3:5"}));
    }

    // Opening on the agent chosen last (exactly his code), else on the first; who is listed.
    void agentsListOpening_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("current");
        QTest::newRow("no agent chosen yet") << ""
                                             << "Ádám Éva";
        QTest::newRow("agent chosen last") << "6"
                                           << "Zsoldos Zénó";
        QTest::newRow("agent chosen last, code 3") << "3"
                                                   << "Oláh Péter";
        // 23 begins with 2, but a code is matched whole.
        QTest::newRow("code is no prefix") << "2"
                                           << "Ádám Éva";
        QTest::newRow("code of no listed agent") << "77"
                                                 << "Ádám Éva";
    }
    void agentsListOpening() {
        QFETCH(QString, key);
        QFETCH(QString, current);
        // Agents 3 and 6 and 23; 4 is only a principal; 77 names no owner.
        adminExec(QStringLiteral("INSERT INTO tulaj (jKod,jNeve) VALUES (23,'Ádám Éva');"
                                 "INSERT INTO meghatalm (mMzottKod,mMzoKod,mHkod) VALUES "
                                 "(3,3,3),(3,3,4),(6,4,6),(23,4,6),(77,3,5)"));
        // An empty key means no agent has been chosen yet.
        g_agent_key = key;
        TForm21 list;
        list.show();
        // Only codes 3, 6 and 23 act as agents with an owner row; 4 is only a principal and 77 has
        // no tulaj row, so the list has three names, in name order.
        QCOMPARE(column(Data->ZQ50, "jNeve"),
                 (QStringList{"Ádám Éva", "Oláh Péter", "Zsoldos Zénó"}));
        // Key "2" is the code of no listed agent; 23 begins with "2", yet the list must open on
        // the first row, not on code 23 by prefix.
        QCOMPARE(field(Data->ZQ50, "jNeve"), current);
    }

    // Search by the beginning of a name; Enter in the search box presses no button.
    void agentsListSearch() {
        otherAgent();
        // With agent 6's three rows these make five rows in meghatalm, the count checked after
        // Enter.
        adminExec(QStringLiteral(
            "INSERT INTO meghatalm (mMzottKod,mMzoKod,mHkod) VALUES (3,3,3),(2,2,1)"));
        TForm21 list;
        list.show();
        // Sorting by code first shows that typing a search puts the list back into name order, as
        // the caption checks.
        emit list.findChild<app::DbGrid*>("DBGrid1")->titleClicked("Kód");
        auto* edit = list.findChild<QLineEdit*>("Edit1");
        edit->setFocus();
        // Typing searches on each key, so "zs" lands on Zsoldos Zénó without a button.
        QTest::keyClicks(edit, QStringLiteral("zs"));
        QCOMPARE(field(Data->ZQ50, "jNeve"), QStringLiteral("Zsoldos Zénó"));
        QCOMPARE(list.findChild<QLabel*>("Label18")->text(),
                 QStringLiteral("A lista, \"Név\" szerint"));
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Backspace);
        // Upper-case "ŐR" after the two backspaces still finds Őri Ödön.
        edit->insert(QStringLiteral("ŐR"));
        // Enter in the search box must not press a default button: the list stays open and
        // meghatalm keeps its five rows.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(field(Data->ZQ50, "jNeve"), QStringLiteral("Őri Ödön"));
        QVERIFY(list.isVisible());
        QCOMPARE(adminValue("SELECT COUNT(*) FROM meghatalm"), QStringLiteral("5"));
        edit->setText(QStringLiteral("Nincs ilyen"));
        click(list, "Button6");
        // A name that matches nothing puts the list on its first row.
        QCOMPARE(Data->ZQ50->currentRow(), 0);
    }

    void agentsListSort_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("order");
        // Agents are 2 (Őri), 3 (Oláh) and 6 (Zsoldos). By code: 2, 3, 6; by name O comes before
        // Ő; by place Bajánsenye, Őriszentpéter, Szalafő.
        QTest::newRow("Kód") << "Kód"
                             << "A lista, \"Kód\" szerint (Klikk a Helységnév, Név)"
                             << QStringList{"Őri Ödön", "Oláh Péter", "Zsoldos Zénó"};
        QTest::newRow("Neve") << "Neve"
                              << "A lista, \"Név\" szerint (Klikk a Helységnév, Kód)"
                              << QStringList{"Oláh Péter", "Őri Ödön", "Zsoldos Zénó"};
        QTest::newRow("Helységnév") << "Helységnév"
                                    << "A lista, \"Helységnév\" szerint (Klikk a Név, Kód)"
                                    << QStringList{"Zsoldos Zénó", "Őri Ödön", "Oláh Péter"};
        // A column that is not a sort column: an empty caption here means that nothing may change.
        QTest::newRow("Anyja") << "Anyja"
                               << "" << QStringList();
    }
    void agentsListSort() {
        QFETCH(QString, title);
        QFETCH(QString, caption);
        QFETCH(QStringList, order);
        otherAgent();
        adminExec(QStringLiteral(
            "INSERT INTO meghatalm (mMzottKod,mMzoKod,mHkod) VALUES (3,3,3),(2,2,1)"));
        TForm21 list;
        list.show();
        // Stands on the last row so the test can see whether a sort moved the list to its first
        // row.
        Data->ZQ50->last();
        auto* label = list.findChild<QLabel*>("Label18");
        const QString before = label->text();
        emit list.findChild<app::DbGrid*>("DBGrid1")->titleClicked(title);
        if (caption.isEmpty()) {
            QCOMPARE(label->text(), before);
            // Row 2 is the last of the three agents, where last() put the list.
            QCOMPARE(Data->ZQ50->currentRow(), 2);
            return;
        }
        QCOMPARE(label->text(), caption);
        QCOMPARE(column(Data->ZQ50, "jNeve"), order);
        // Each sort puts the list on its first row.
        QCOMPARE(Data->ZQ50->currentRow(), 0);
    }

    // The principals window: the agent from the list, the principal's data with tax identifier
    // and remark, rows with a missing share left out, re-sort, and closing gives rows left
    // without an agent to this agent.
    void principalsWindow() {
        otherAgent();
        // Inserted without an agent code, this row is the one counted as mMzottKod < 0 while the
        // window is open; closing gives it to agent 6 as "3:4".
        adminExec(QStringLiteral("INSERT INTO meghatalm (mMzoKod,mHrszKod,mHkod) VALUES (3,2,4)"));
        ModalScript script;
        script.then([](QDialog& w) {
            // DBText10 shows the agent's code from the list, here 6.
            QCOMPARE(w.findChild<QLabel*>("DBText1")->text(), QStringLiteral("Zsoldos Zénó"));
            QCOMPARE(w.findChild<QLabel*>("DBText10")->text(), QStringLiteral("6"));
            QCOMPARE(w.findChild<QLabel*>("Label1")->text(),
                     QStringLiteral("A lista, \"Név\" szerint   (Klikk a Hrsz, Helységnév)"));
            // The row naming share 99 has no share: not shown, not counted.
            QCOMPARE(column(Data->ZQ51, "jNeve"),
                     (QStringList{"Kiss \"Bubu\" Anna", "Oláh Péter"}));
            // Worked: share 3 is 2.5·2/3 = 1.6667 and share 6 is 10/3 = 3.3333; 5.0000 in all.
            // Share 99 adds nothing.
            QCOMPARE(edit3(w), QStringLiteral("5,0000"));
            // Per-row areas carry eight decimals, while the total shows four.
            QCOMPARE(column(Data->ZQ51, "sor_ha").join('|'),
                     QStringLiteral("3,33333333|1,66666667"));
            auto* pages = w.findChild<QTabWidget*>("PageControl1");
            QCOMPARE(pages->tabText(0), QStringLiteral("Meghatalmazó"));
            QCOMPARE(pages->tabText(1), QStringLiteral("Adatai"));
            QCOMPARE(pages->tabToolTip(1), QStringLiteral("Tulajdoni hányadhoz tartozó név"));
            pages->setCurrentIndex(1);
            QCOMPARE(w.findChild<QLabel*>("DBText11")->text(),
                     QStringLiteral("Kiss \"Bubu\" Anna"));
            // Kiss "Bubu" Anna has NULL birth data and tax identifier, shown as empty text.
            QCOMPARE(w.findChild<QLabel*>("DBText12")->text(), QString());
            QCOMPARE(w.findChild<QLabel*>("DBText17")->text(), QString());
            pages->setCurrentIndex(0);
            // Rows are picked on the first page, where the grid is; the second page then shows the
            // clicked principal's data.
            clickRow(w, "DBGrid1", Data->ZQ51, "jNeve", QStringLiteral("Oláh Péter"));
            pages->setCurrentIndex(1);
            QCOMPARE(w.findChild<QLabel*>("DBText17")->text(), QStringLiteral("8323456789"));
            QCOMPARE(w.findChild<QLabel*>("DBText18")->text(),
                     QStringLiteral("nyugdíjas; \"Öreghegy\""));
            QCOMPARE(w.findChild<QLabel*>("DBText15")->text(), QStringLiteral("Szalafő"));
            pages->setCurrentIndex(0);

            // The grid's title click takes the column's title as shown ("HRSZ"), not its field
            // name.
            emit w.findChild<app::DbGrid*>("DBGrid1")->titleClicked("HRSZ");
            QCOMPARE(w.findChild<QLabel*>("Label1")->text(),
                     QStringLiteral("A lista, \"Hrsz\" szerint   (Klikk a Név, Helységnév)"));
            QCOMPARE(column(Data->ZQ51, "tHRSZ"), (QStringList{"012/1", "07/3"}));
            emit w.findChild<app::DbGrid*>("DBGrid1")->titleClicked("jHelyseg");
            QCOMPARE(w.findChild<QLabel*>("Label1")->text(),
                     QStringLiteral("A lista, \"Helységnév\" szerint   (Klikk a Hrsz, Név)"));
            QCOMPARE(column(Data->ZQ51, "jHelyseg"), (QStringList{"Ispánk", "Szalafő"}));
            // "HA" is not a sort column: the caption stays as the place sort left it.
            emit w.findChild<app::DbGrid*>("DBGrid1")->titleClicked("HA");
            QCOMPARE(w.findChild<QLabel*>("Label1")->text(),
                     QStringLiteral("A lista, \"Helységnév\" szerint   (Klikk a Hrsz, Név)"));
            // Still without an agent while the window is open.
            QCOMPARE(adminValue("SELECT COUNT(*) FROM meghatalm WHERE mMzottKod < 0"),
                     QStringLiteral("1"));
            // Esc closes the principals window, which is the step that gives the agentless row to
            // the agent.
            QTest::keyClick(&w, Qt::Key_Escape);
        });
        g_agent_key = QStringLiteral("6");
        TForm21 list;
        list.show();
        QCOMPARE(field(Data->ZQ50, "jNeve"), QStringLiteral("Zsoldos Zénó"));
        click(list, "Button1");
        QVERIFY(script.finished());
        // The agentless row now belongs to agent 6, beside his three rows from otherAgent.
        QCOMPARE(powersOf(6), (QStringList{"3:3", "3:4", "4:6", "4:99"}));
        QCOMPARE(g_agent_key, QStringLiteral("6"));
    }

    // No agent chosen: an empty list, a zero total, the picker refuses, closing writes nothing.
    void principalsWithoutAgent() {
        // A row with no agent code; the test expects it to keep the value -1.
        adminExec(QStringLiteral("INSERT INTO meghatalm (mMzoKod,mHkod) VALUES (3,3)"));
        ModalScript script;
        script.then([](QDialog& w) {
            QCOMPARE(Data->ZQ51->recordCount(), 0);
            QCOMPARE(edit3(w), QStringLiteral("0,0000"));
            // Button1 opens the principal picker; choosing there must be refused with one box, and
            // Button2 then closes the window.
            click(w, "Button1");
            click(w, "Button2");
        });
        script.then([](QDialog& picker) {
            searchOwner(picker, QStringLiteral("Oláh"));
            click(picker, "Button1");
        });
        TForm21 list; // no agent at all: "Kiválaszt" hands over an empty code
        list.show();
        click(list, "Button1");
        QVERIFY(script.finished());
        QCOMPARE(messages->texts(), QStringList{"Nincs kiválasztott meghatalmazott!"});
        // One row, still at -1: neither the refused choice nor the closing wrote anything.
        QCOMPARE(adminValue("SELECT GROUP_CONCAT(mMzottKod) FROM meghatalm"), QStringLiteral("-1"));
    }

    // "Nyomtat": the agent with every principal, share and area, landscape; the program idles
    // while the preview is open.
    void printPreviewsAgentWithEveryShare() {
        // Agent 2 holds all six shares, so the print has six rows and the total of every area.
        adminExec(QStringLiteral(
            "INSERT INTO meghatalm (mMzottKod,mMzoKod,mHrszKod,mBerloKod,mHkod) VALUES "
            "(2,2,1,1,1),(2,2,2,1,2),(2,3,1,1,3),(2,3,2,1,4),(2,3,3,NULL,5),(2,4,4,NULL,6)"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("lista10.pdf"));
        QStringList printed;
        bool landscape = false;
        double idleCpu = -1;
        ModalScript script;
        // After a sort by lot, Button5 opens the preview; the list must be back in opening order,
        // by principal name.
        script.then([](QDialog& w) {
            emit w.findChild<app::DbGrid*>("DBGrid1")->titleClicked("HRSZ");
            click(w, "Button5");
            // Back in the opening order.
            QCOMPARE(column(Data->ZQ51, "jNeve").first(), QStringLiteral("Kiss \"Bubu\" Anna"));
        });
        // Collects the printed text of every page before anything else, then measures idling, then
        // writes the PDF through the preview's own button.
        script.then([&](QDialog& preview) {
            auto* p = qobject_cast<report::PreviewDialog*>(&preview);
            QVERIFY(p);
            landscape = p->document().landscape();
            for (int i = 0; i < p->document().pageCount(); ++i)
                printed += p->document().page(i).texts();
            // 300 ms for the preview to settle, so layout work is not counted as idle time.
            runEventLoop(300); // the preview settles
            const double before = cpuMs();
            // Idle is checked against CPU time used while the loop waits for one second, not
            // against wall time.
            runEventLoop(1000);
            idleCpu = cpuMs() - before;
            // The file-name question is answered with the temporary path instead of a dialog.
            p->setPdfFileNameAsker([&](QWidget*) { return pdf; });
            click(preview, "pdfButton");
        });
        g_agent_key = QStringLiteral("2");
        TForm21 list;
        list.show();
        click(list, "Button1");
        QVERIFY(script.finished());
        QVERIFY2(messages->shown.empty(), qPrintable(messages->texts().join('|')));
        QVERIFY(landscape);
        // Below 150 ms of CPU in a second of waiting; a negative value means the preview step
        // never ran.
        QVERIFY2(idleCpu >= 0 && idleCpu < 150, qPrintable(QString::number(idleCpu)));
        // Worked total: 0.8333 + 0.3 + 1.6667 + 0.9 + 5.1440 + 3.3333 = 12.177375, unrounded,
        // before the four-decimal "12,1774".
        QCOMPARE(reports::variable(QStringLiteral("m_ossz_ha")).toDouble(), 12.177375);
        const QString all = printed.join('\n');
        QVERIFY(all.contains(QStringLiteral("Meghatalmazott: Őri Ödön")));
        // Rows by principal name, then lot number; each with its lot, fraction and area.
        const QStringList rows = {"Kiss \"Bubu\" Anna",
                                  "07/3",
                                  "1/3",
                                  "3,3333",
                                  "Oláh Péter",
                                  "012/1",
                                  "2/3",
                                  "1,6667",
                                  "Oláh Péter",
                                  "012/2",
                                  "3/4",
                                  "0,9000",
                                  "Oláh Péter",
                                  "0345",
                                  "2500000/6000000",
                                  "5,1440",
                                  "Őri Ödön",
                                  "012/1",
                                  "1/3",
                                  "0,8333",
                                  "Őri Ödön",
                                  "012/2",
                                  "1/4",
                                  "0,3000"};
        // Searching starts after the heading "ha,m2", so the names in the page header are not
        // taken for rows.
        int at = printed.indexOf(QStringLiteral("ha,m2"));
        QVERIFY(at >= 0);
        for (const QString& text : rows) {
            // Each text must come after the one before it, which checks the order of rows and of
            // the columns within a row.
            const int found = printed.indexOf(text, at + 1);
            QVERIFY2(found > at, qPrintable(text));
            at = found;
        }
        QVERIFY(all.contains(QStringLiteral("Tulajdoni hányadok száma: 6")));
        QVERIFY(printed.contains(QStringLiteral("12,1774 ha,m2")));

        QProcess text;
        // The PDF written by the preview is checked through the pdftotext tool, which must be on
        // the path; -layout keeps the text in page order.
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString body = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(body.contains(QStringLiteral("Meghatalmazók listája")), qPrintable(body));
        QVERIFY(body.contains(QStringLiteral("Őrségi Vadásztársaság")));
        QVERIFY(body.contains(QStringLiteral("12,1774")));
    }

    // Each window at its own size, centred on a 1280 x 1024 screen, every control inside it.
    void windowsAtRealSize_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("size");
        QTest::newRow("agents") << 21 << "Meghatalmazottak listája" << QSize(651, 412);
        QTest::newRow("principals") << 20 << "Meghatalmazók listája" << QSize(692, 473);
        QTest::newRow("new agent") << 22 << "Új meghatalmazott kiválasztása " << QSize(651, 412);
        QTest::newRow("principal") << 23 << "Meghatalmazó kiválasztása" << QSize(649, 411);
    }
    void windowsAtRealSize() {
        QFETCH(int, window);
        QFETCH(QString, title);
        QFETCH(QSize, size);
        // The centring check below is worked out for a 1280 × 1024 screen, so any other screen
        // fails here first.
        QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1280, 1024));
        std::unique_ptr<QDialog> w;
        // Data rows hold the window's number: 20 to 23; any other value builds TForm23.
        switch (window) {
        case 20:
            w = std::make_unique<TForm20>();
            break;
        case 21:
            w = std::make_unique<TForm21>();
            break;
        case 22:
            w = std::make_unique<TForm22>();
            break;
        default:
            w = std::make_unique<TForm23>();
            break;
        }
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(w->size(), size);
        QCOMPARE(w->minimumSize(), size);
        QCOMPARE(w->maximumSize(), size);
        // Centred to the pixel (an odd difference of sizes leaves one pixel over).
        const QPoint off = w->geometry().center() - QRect(0, 0, 1280, 1024).center();
        // Example: 651 wide leaves 1280 − 651 = 629 pixels, an odd count, so the window's centre
        // is at most one pixel off the screen's centre.
        QVERIFY2(qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));
        for (QWidget* c : w->findChildren<QWidget*>()) {
            // Hidden, parentless, unnamed and Qt-internal ("qt_") children are left out; every
            // other control must lie wholly inside its parent.
            if (!c->isVisibleTo(w.get()) || c->parentWidget() == nullptr ||
                c->objectName().isEmpty() || c->objectName().startsWith("qt_"))
                continue;
            QVERIFY2(c->parentWidget()->rect().contains(c->geometry()),
                     qPrintable(c->objectName()));
        }
    }
};

// Expands to the main function shared by the test programs, which runs this class.
TAVRELO_TEST_MAIN(TestAttorney)
#include "test_attorney.moc"

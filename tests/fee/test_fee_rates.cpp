// The fee-rate window, driven as the operator drives it: rates per branch become share fees.
#include "FeeFixture.h"

#include "StringGrid.h"
#include "Unit24.h"

#include "testsupport/TestMain.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace windowtest;
using testsupport::adminExec;
using testsupport::adminQuery;
using testsupport::adminValue;

namespace {

// Lots of three branches and one without a branch (written by another tool), with their shares.
// GROUP BY lists the branches as: no branch, "rét", "szántó".
void lotsAndShares() {
    adminExec(QStringLiteral(
        "INSERT INTO hrsz (tKod,tHRSZ,tTelepules,tHA,tHanyad,tBERLOkod,tMuvag) VALUES "
        "(1,'012/3','Őriszentpéter',1,4,1,'szántó'),(2,'045/1','Szalafő',4,2,1,'rét'),"
        "(3,'0112','Ispánk',2,2,1,NULL),(4,'077','Kondorfa',1,1,1,'Szántó');"
        "INSERT INTO hanyad (hKod,hHRSZkod,hNEVkod,hHanyada,hHanyad,hBERLOkod,hHa,hDij) VALUES "
        "(1,1,1,1,4,1,0.2500,NULL),(2,2,2,1,2,1,2.0000,7),(3,3,1,1,2,1,1.0000,99),"
        "(4,1,2,3,4,1,NULL,5),(5,4,3,1,1,1,1.0000,NULL)"));
}

QString shareFee(int share) {
    return adminValue(QStringLiteral("SELECT hDij FROM hanyad WHERE hKod = %1").arg(share));
}

fee::StringGrid* gridOf(QDialog& window) {
    auto* grid = window.findChild<fee::StringGrid*>(QStringLiteral("StringGrid1"));
    if (!grid)
        qFatal("no StringGrid1");
    return grid;
}

// The grid row of a branch name (rows counted from 1 under the title row); 0 when none.
int rowOf(fee::StringGrid* grid, const QString& branch) {
    for (int row = 1; row <= grid->rowCount(); ++row)
        if (grid->cell(1, row) == branch)
            return row;
    return 0;
}

// Types a rate into the rate cell of a row as the operator does: the first key opens the cell
// for typing over, the rest go to the open cell. With `enter` the cell is closed by Enter;
// otherwise it stays open while a button is pressed.
void typeRate(fee::StringGrid* grid, int row, const QString& text, bool enter = true) {
    grid->setCurrentCell(row - 1, 2);
    if (text.isEmpty()) {
        grid->edit(grid->currentIndex());
    } else {
        QTest::keyClick(grid, text.at(0).toLatin1());
    }
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    QVERIFY2(editor, "the rate cell did not open for typing");
    if (text.isEmpty())
        editor->clear();
    else
        QTest::keyClicks(editor, text.mid(1));
    if (enter) {
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the grid closes the cell on its next turn
        QVERIFY(!grid->indexWidget(grid->currentIndex()));
    }
}

} // namespace

class TestFeeRates : public QObject {
    Q_OBJECT
    std::unique_ptr<FeeFixture> fx;

private slots:
    void initTestCase() { fx = std::make_unique<FeeFixture>(QStringLiteral("t_fee_rates")); }
    void cleanupTestCase() { fx.reset(); }
    void init() { fx->reset(); }

    // One row per distinct branch as the database groups them, the rate column alone editable,
    // "0" in every rate; the window fits the operator's screen.
    void openingFillsTheGrid() {
        lotsAndShares();
        ModalScript script;
        script.then([](QDialog& w) {
            fee::StringGrid* grid = gridOf(w);
            QCOMPARE(w.windowTitle(), QStringLiteral("Művelési díj"));
            QCOMPARE(grid->rowCount(), 3);
            QCOMPARE(grid->columnCount(), 3);
            QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Művelási ág"));
            QCOMPARE(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Díj Ft"));
            QCOMPARE(grid->horizontalHeaderItem(0)->text(), QString());
            QCOMPARE((QList<int>{grid->columnWidth(0), grid->columnWidth(1), grid->columnWidth(2)}),
                     (QList<int>{64, 143, 64}));
            // "Szántó" and "szántó" are one branch for the database.
            QStringList rows;
            for (int row = 1; row <= 3; ++row) {
                rows << grid->cell(0, row) + "|" + grid->cell(1, row) + "|" + grid->cell(2, row);
                for (int column = 0; column < 3; ++column)
                    QCOMPARE(bool(grid->model()->flags(grid->cellIndex(column, row)) &
                                  Qt::ItemIsEditable),
                             column == 2);
            }
            QCOMPARE(rows, (QStringList{"1||0", "2|rét|0", "3|szántó|0"}));
            // A fixed dialog that fits a 1280 x 1024 screen, every control inside it.
            QCOMPARE(w.minimumSize(), w.maximumSize());
            QVERIFY(w.width() <= 1280 && w.height() <= 1024);
            for (const QWidget* control :
                 w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                QVERIFY2(w.rect().contains(control->geometry()), qPrintable(control->objectName()));
            QCOMPARE(w.findChild<QLabel*>("Label1")->text(),
                     QStringLiteral("Kérem adja meg a  haszonbérleti díj összegét :"));
            QCOMPARE(w.findChild<QLabel*>("Label2")->text(),
                     QStringLiteral("Évente egyszer kell megadni az \"Elöirás\" menüpont elött."));
            click(w, "Button7");
            QVERIFY(!w.isVisible());
        });
        TForm24 window;
        ui::showModal(window);
        QVERIFY(script.finished());
        QVERIFY(fx->messages->shown.empty());
    }

    // Rates with a decimal comma or a full stop and surrounding blanks are numbers; every share
    // of a listed branch gets rate x area.
    void ratesBecomeFees_data() {
        QTest::addColumn<QString>("arable");
        QTest::addColumn<QString>("meadow");
        QTest::addColumn<bool>("leftOpen");
        QTest::addColumn<QString>("arableFee");
        QTest::addColumn<QString>("meadowFee");
        QTest::newRow("1500 and 12,5") << "1500"
                                       << "12,5" << false << "375.0000"
                                       << "25.0000";
        QTest::newRow("full stop") << "1500.0"
                                   << "12.5" << false << "375.0000"
                                   << "25.0000";
        QTest::newRow("blanks around") << " 1500 "
                                       << " 12,5" << false << "375.0000"
                                       << "25.0000";
        QTest::newRow("cell still open when pressed") << "1500"
                                                      << "12,5" << true << "375.0000"
                                                      << "25.0000";
        QTest::newRow("fractions") << "0,5"
                                   << ",25" << false << "0.1250"
                                   << "0.5000";
    }
    void ratesBecomeFees() {
        QFETCH(QString, arable);
        QFETCH(QString, meadow);
        QFETCH(bool, leftOpen);
        lotsAndShares();
        ModalScript script;
        script.then([&](QDialog& w) {
            fee::StringGrid* grid = gridOf(w);
            typeRate(grid, rowOf(grid, ""), "300");
            typeRate(grid, rowOf(grid, "szántó"), arable);
            typeRate(grid, rowOf(grid, "rét"), meadow, !leftOpen);
            click(w, "Button5");
            QVERIFY(w.isVisible()); // the window stays open
        });
        TForm24 window;
        ui::showModal(window);
        QCOMPARE(fx->messages->texts(), QStringList{"Számítás vége."});
        QTEST(shareFee(1), "arableFee");
        QTEST(shareFee(2), "meadowFee");
        // "Szántó" is the same branch.
        QCOMPARE(shareFee(5), QString(shareFee(1) == "375.0000" ? "1500.0000" : "0.5000"));
        // A share whose area another tool left empty gets no fee.
        QCOMPARE(shareFee(4), QString());
        // A lot without a branch: its rate reaches no share.
        QCOMPARE(shareFee(3), QStringLiteral("99.0000"));
        QCOMPARE(openTransactions(), QStringLiteral("0"));
    }

    // A rate that is not a number is refused before anything is written, naming the branch; the
    // focus goes to its cell.
    void badRateIsRefused_data() {
        QTest::addColumn<QString>("rate");
        QTest::newRow("letters") << "abc";
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
        QTest::newRow("two commas") << "12,5,0";
        QTest::newRow("comma and stop") << "1.500,5";
        QTest::newRow("exponent") << "1e3";
        QTest::newRow("negative") << "-5";
        QTest::newRow("inner blank") << "12 5";
        QTest::newRow("number then letters") << "12abc";
    }
    void badRateIsRefused() {
        QFETCH(QString, rate);
        lotsAndShares();
        const QList<QStringList> before = tableRows("hanyad");
        TForm24 w;
        w.show();
        QApplication::setActiveWindow(&w);
        fee::StringGrid* grid = gridOf(w);
        typeRate(grid, rowOf(grid, "rét"), "2000"); // a good rate in a row before it
        typeRate(grid, rowOf(grid, "szántó"), rate);
        click(w, "Button5");
        QCOMPARE(fx->messages->texts(), QStringList{"Hibás díj: szántó"});
        QCOMPARE(fx->messages->shown[0].kind, Message::Kind::Information);
        QCOMPARE(tableRows("hanyad"), before);
        QCOMPARE(grid->currentRow() + 1, rowOf(grid, "szántó"));
        QCOMPARE(grid->currentColumn(), 2);
        QCOMPARE(w.focusWidget(), grid);
        // Put right, the same press goes through.
        fx->messages->clear();
        typeRate(grid, rowOf(grid, "szántó"), "1500");
        click(w, "Button5");
        QCOMPARE(fx->messages->texts(), QStringList{"Számítás vége."});
        QCOMPARE(shareFee(1), QStringLiteral("375.0000"));
        QCOMPARE(shareFee(2), QStringLiteral("4000.0000"));
    }

    // The refusal in a real message box, closed with Esc and with its close box.
    void refusalInARealBox_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("Esc") << int(RealBoxAnswer::How::Escape);
        QTest::newRow("close box") << int(RealBoxAnswer::How::CloseBox);
    }
    void refusalInARealBox() {
        QFETCH(int, how);
        lotsAndShares();
        const QList<QStringList> before = tableRows("hanyad");
        TForm24 w;
        w.show();
        QApplication::setActiveWindow(&w);
        fee::StringGrid* grid = gridOf(w);
        typeRate(grid, rowOf(grid, ""), "x");
        {
            RealBoxAnswer answer(*fx, RealBoxAnswer::How(how));
            click(w, "Button5");
            QCOMPARE(answer.texts, QStringList{"Hibás díj: "});
        }
        QCOMPARE(tableRows("hanyad"), before);
        QCOMPARE(grid->currentRow() + 1, rowOf(grid, ""));
        QVERIFY(w.isVisible());
    }

    // Pressing at once sets every listed branch's fees to 0; a changed rate is applied by the
    // next press.
    void pressAtOnceThenAgainWithNewRate() {
        lotsAndShares();
        TForm24 w;
        w.show();
        click(w, "Button5");
        QCOMPARE(fx->messages->texts(), QStringList{"Számítás vége."});
        QCOMPARE(adminQuery("SELECT hKod, hDij FROM hanyad ORDER BY hKod"),
                 (QList<QStringList>{{"1", "0.0000"},
                                     {"2", "0.0000"},
                                     {"3", "99.0000"},
                                     {"4", QString()},
                                     {"5", "0.0000"}}));
        typeRate(gridOf(w), rowOf(gridOf(w), "rét"), "2400");
        click(w, "Button5");
        QCOMPARE(shareFee(2), QStringLiteral("4800.0000"));
        QCOMPARE(shareFee(1), QStringLiteral("0.0000"));
    }

    // The window opens on the first rate: typing goes into it. Enter closes the cell and moves on
    // to "Számítás"; Enter there presses it.
    void typingAndEnterFromTheFirstRate() {
        lotsAndShares();
        TForm24 w;
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        fee::StringGrid* grid = gridOf(w);
        QCOMPARE(w.focusWidget(), grid);
        QCOMPARE(grid->currentIndex(), grid->cellIndex(2, 1));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(grid->cell(2, 1), QStringLiteral("75"));
        QCOMPARE(w.focusWidget(), w.findChild<QPushButton*>("Button5"));
        QVERIFY(fx->messages->shown.empty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(fx->messages->texts(), QStringList{"Számítás vége."});
        QCOMPARE(shareFee(3), QStringLiteral("99.0000")); // the row without a branch
        QCOMPARE(shareFee(1), QStringLiteral("0.0000"));
    }

    // With no lots the grid holds the title row alone; the press changes nothing.
    void noLots() {
        adminExec("INSERT INTO hanyad (hKod,hHRSZkod,hNEVkod,hHa,hDij) VALUES (1,1,1,1,50)");
        TForm24 w;
        w.show();
        QCOMPARE(gridOf(w)->rowCount(), 0);
        QVERIFY(!gridOf(w)->horizontalHeader()->isHidden());
        click(w, "Button5");
        QCOMPARE(fx->messages->texts(), QStringList{"Számítás vége."});
        QCOMPARE(shareFee(1), QStringLiteral("50.0000"));
    }

    // A failure of the server or of a statement after the first branch leaves every fee as it
    // was: the standard error box, no end message, no transaction left behind.
    void failureHalfwayLeavesEveryFee_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("statement fails") << "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'tilos'";
        QTest::newRow("connection killed") << "KILL CONNECTION_ID()";
    }
    void failureHalfwayLeavesEveryFee() {
        QFETCH(QString, action);
        lotsAndShares();
        // "rét" is updated before "szántó": the failure comes at the second statement.
        adminExec(QStringLiteral("CREATE TRIGGER fail_arable BEFORE UPDATE ON hanyad FOR EACH ROW "
                                 "BEGIN IF NEW.hHRSZkod = 1 THEN %1; END IF; END")
                      .arg(action));
        const QList<QStringList> before = tableRows("hanyad");
        TForm24 w;
        w.show();
        fee::StringGrid* grid = gridOf(w);
        typeRate(grid, rowOf(grid, "rét"), "2400");
        typeRate(grid, rowOf(grid, "szántó"), "3200");
        click(w, "Button5");
        QCOMPARE(fx->messages->shown.size(), size_t(1));
        QCOMPARE(fx->messages->shown[0].kind, Message::Kind::Error);
        QCOMPARE(tableRows("hanyad"), before);
        QCOMPARE(openTransactions(), QStringLiteral("0"));
        QVERIFY(!Data->ZCon1.inTransaction());
        // Once the fault is gone the same press goes through on a new connection.
        adminExec("DROP TRIGGER fail_arable");
        fx->messages->clear();
        click(w, "Button5");
        QCOMPARE(fx->messages->texts(), QStringList{"Számítás vége."});
        QCOMPARE(shareFee(1), QStringLiteral("800.0000"));
        QCOMPARE(shareFee(2), QStringLiteral("4800.0000"));
    }
};

TAVRELO_TEST_MAIN(TestFeeRates)
#include "test_fee_rates.moc"

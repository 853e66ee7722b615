// The yearly prescription, driven as the operator drives it: one fee row per share and year,
// never doubled, never half-written.
#include "FeeFixture.h"

#include "DbWidgets.h"
#include "Unit25.h"

#include "testsupport/TestMain.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QtTest>

using namespace windowtest;
using testsupport::adminExec;
using testsupport::adminQuery;
using testsupport::adminValue;

namespace {

// Three shares as another tool writes them: one without a fee, lessee key or area, an owner
// without a mother's name; and the prescription of 2008.
void threeSharesAndAnEarlierYear() {
    adminExec(QStringLiteral(
        "INSERT INTO hrsz (tKod,tHRSZ,tTelepules,tHA,tHanyad,tBERLOkod,tMuvag) VALUES "
        "(1,'012/3','Őriszentpéter',1,4,1,'szántó'),(2,'045/1','Szalafő',4,2,1,'rét'),"
        "(3,'0112','Ispánk',0,1,1,'legelő');"
        "INSERT INTO tulaj (jKod,jNeve,jAnyja,jBERLOkod) VALUES "
        "(1,'Kovács Éva','Szűcs Ilona',1),(2,'Őri Ödön',NULL,1);"
        "INSERT INTO hanyad (hKod,hHRSZkod,hNEVkod,hHanyada,hHanyad,hBERLOkod,hHa,hDij) VALUES "
        "(1,1,1,1,4,1,0.2500,375),(2,2,2,1,2,3,2.0000,25),(3,3,1,1,1,NULL,0.0000,NULL);"
        "INSERT INTO dij (dKod,dBerlokod,dHkod,dEv,dFt) VALUES "
        "(1,1,1,'2008',300),(2,3,2,'2008',20),(3,NULL,3,'2008',NULL)"));
}

// The rows of a year: code equals identifier, lessee key, share, fee.
QList<QStringList> rowsOfYear(const char* year) {
    return adminQuery(QStringLiteral("SELECT dKod = IDd, dBerlokod, dHkod, dFt FROM dij "
                                     "WHERE dEv = '%1' ORDER BY dHkod")
                          .arg(year));
}

const QList<QStringList> kRowsOf2009{
    {"1", "1", "1", "375.0000"}, {"1", "3", "2", "25.0000"}, {"1", QString(), "3", QString()}};

app::DbGrid* grid(QDialog& w, const char* name) {
    auto* g = w.findChild<app::DbGrid*>(QString::fromLatin1(name));
    if (!g)
        qFatal("no grid %s", name);
    return g;
}

QStringList titles(app::DbGrid* g) {
    QStringList out;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        out << g->columnTitle(c);
    return out;
}

// One row of a grid as it shows it.
QStringList shown(app::DbGrid* g, int row) {
    QStringList out;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        out << g->model()->index(row, c).data().toString();
    return out;
}

} // namespace

class TestPrescription : public QObject {
    Q_OBJECT
    std::unique_ptr<FeeFixture> fx;

private slots:
    void initTestCase() { fx = std::make_unique<FeeFixture>(QStringLiteral("t_prescription")); }
    void cleanupTestCase() { fx.reset(); }
    void init() { fx->reset(); }

    // The operator's year: make 2009, a second press is refused, revoke, make again.
    void makeRefuseRevokeMakeAgain() {
        threeSharesAndAnEarlierYear();
        const QList<QStringList> earlier = rowsOfYear("2008");
        ModalScript script;
        script.then([&](QDialog& w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("Előírás"));
            QCOMPARE(w.findChild<QLineEdit*>("Edit1")->text(), QStringLiteral("2009"));
            auto* pages = w.findChild<QTabWidget*>("PageControl1");
            QCOMPARE(pages->currentIndex(), 0);
            QCOMPARE(pages->tabText(0), QStringLiteral("Hányad"));
            QCOMPARE(pages->tabText(1), QStringLiteral("Előírás"));
            QCOMPARE(titles(grid(w, "DBGrid1")),
                     (QStringList{"Müv.ág", "Ha.m2", "Ft/Ha", "Ft", "Hrsz", "Hányada", "Hányad",
                                  "Tulajdonos", "Anyja neve"}));
            QCOMPARE(titles(grid(w, "DBGrid2")),
                     (QStringList{"dEv", "dFt", "tHrsz", "tMuvag", "hHa", "jNeve", "jAnyja"}));
            QCOMPARE(grid(w, "DBGrid1")->model()->rowCount(), 3);
            QCOMPARE(grid(w, "DBGrid2")->model()->rowCount(), 3);

            click(w, "Button2");
            QCOMPARE(fx->messages->texts(), QStringList{"Elöirás bevitel vége."});
            QCOMPARE(rowsOfYear("2009"), kRowsOf2009);
            QCOMPARE(rowsOfYear("2008"), earlier);
            QCOMPARE(adminValue("SELECT COUNT(*) FROM dij WHERE dKod < 0"), QStringLiteral("0"));
            QCOMPARE(grid(w, "DBGrid2")->model()->rowCount(), 6);

            fx->messages->clear();
            click(w, "Button2");
            QCOMPARE(fx->messages->texts(), QStringList{"Erre az évre már készült előírás!"});
            QCOMPARE(rowsOfYear("2009"), kRowsOf2009);

            // Revoking asks nothing and says nothing; the list follows.
            fx->messages->clear();
            click(w, "Button5");
            QVERIFY(fx->messages->shown.empty());
            QCOMPARE(rowsOfYear("2009"), QList<QStringList>{});
            QCOMPARE(rowsOfYear("2008"), earlier);
            QCOMPARE(grid(w, "DBGrid2")->model()->rowCount(), 3);

            click(w, "Button2");
            QCOMPARE(fx->messages->texts(), QStringList{"Elöirás bevitel vége."});
            QCOMPARE(rowsOfYear("2009"), kRowsOf2009);
            click(w, "Button1");
            QVERIFY(!w.isVisible());
        });
        TForm25 window;
        ui::showModal(window);
        QVERIFY(script.finished());
        QCOMPARE(openTransactions(), QStringLiteral("0"));
    }

    // What the two lists show of rows with empty fields; a share of no area has no "Ft/Ha".
    void listsShowEmptyFields() {
        threeSharesAndAnEarlierYear();
        TForm25 w;
        w.show();
        QCOMPARE(shown(grid(w, "DBGrid1"), 0),
                 (QStringList{"szántó", "0,2500", "1500", "375,0000", "012/3", "1", "4",
                              "Kovács Éva", "Szűcs Ilona"}));
        QCOMPARE(shown(grid(w, "DBGrid1"), 2), (QStringList{"legelő", "0,0000", "", "", "0112", "1",
                                                            "1", "Kovács Éva", "Szűcs Ilona"}));
        QCOMPARE(shown(grid(w, "DBGrid2"), 1),
                 (QStringList{"2008", "20,0000", "045/1", "rét", "2,0000", "Őri Ödön", ""}));
        // A fixed dialog that fits a 1280 x 1024 screen, every control inside it.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QVERIFY(w.width() <= 1280 && w.height() <= 1024);
        for (const QWidget* control :
             w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(w.rect().contains(control->geometry()), qPrintable(control->objectName()));
        QCOMPARE(w.findChild<QLabel*>("Label2")->text(),
                 QStringLiteral("Az éves dij megadása után kell elkészíteni."));
        QVERIFY(w.findChild<QLabel*>("Label2")->font().bold());
        QCOMPARE(w.findChild<QLabel*>("Label1")->text(), QStringLiteral("Melyik év ?"));
    }

    // No button is pressed by an Enter meant for the year: it moves the focus on.
    void enterInTheYearWritesNothing() {
        threeSharesAndAnEarlierYear();
        const QList<QStringList> before = tableRows("dij");
        TForm25 w;
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* year = w.findChild<QLineEdit*>("Edit1");
        year->setFocus();
        QTest::keyClick(year, Qt::Key_Return);
        QVERIFY(fx->messages->shown.empty());
        QCOMPARE(tableRows("dij"), before);
        QVERIFY(w.focusWidget() != year);
    }

    void revokingAYearWithoutRowsChangesNothing() {
        threeSharesAndAnEarlierYear();
        const QList<QStringList> before = tableRows("dij");
        TForm25 w;
        w.show();
        typeInto(w, "Edit1", QStringLiteral("2010"));
        click(w, "Button5");
        QVERIFY(fx->messages->shown.empty());
        QCOMPARE(tableRows("dij"), before);
    }

    // Both buttons refuse a year that is not four digits from 1900 to 2100, and touch nothing.
    void badYearIsRefused_data() {
        QTest::addColumn<QString>("year");
        for (const char* year : {"", "   ", "abc", "209", "20099", "1899", "2101", "20.9", "2009a",
                                 "-200", "2 009", "２００９"})
            QTest::newRow(*year ? year : "empty") << QString::fromUtf8(year);
    }
    void badYearIsRefused() {
        QFETCH(QString, year);
        threeSharesAndAnEarlierYear();
        const QList<QStringList> before = tableRows("dij");
        TForm25 w;
        w.show();
        typeInto(w, "Edit1", year);
        click(w, "Button2");
        click(w, "Button5");
        QCOMPARE(fx->messages->texts(), (QStringList{"Hibás év!", "Hibás év!"}));
        QCOMPARE(tableRows("dij"), before);
    }

    // Blanks around a good year are no part of it; the bounds are years.
    void goodYears_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("year");
        QTest::newRow("blanks around") << " 2009 "
                                       << "2009";
        QTest::newRow("1900") << "1900"
                              << "1900";
        QTest::newRow("2100") << "2100"
                              << "2100";
    }
    void goodYears() {
        QFETCH(QString, typed);
        QFETCH(QString, year);
        threeSharesAndAnEarlierYear();
        TForm25 w;
        w.show();
        typeInto(w, "Edit1", typed);
        click(w, "Button2");
        QCOMPARE(fx->messages->texts(), QStringList{"Elöirás bevitel vége."});
        QCOMPARE(adminValue(QStringLiteral("SELECT COUNT(*) FROM dij WHERE dEv = '%1' AND "
                                           "LENGTH(dEv) = 4")
                                .arg(year)),
                 QStringLiteral("3"));
        click(w, "Button5");
        QCOMPARE(adminValue("SELECT COUNT(*) FROM dij"), QStringLiteral("3"));
    }

    // A failure of the server or of a statement while the rows are written or numbered leaves
    // nothing of that press; the window says so and goes on.
    void failureHalfwayLeavesNothing_data() {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("connection killed at the second new row")
            << "BEFORE INSERT ON dij FOR EACH ROW BEGIN IF NEW.dHkod = 2 THEN "
               "KILL CONNECTION_ID(); END IF; END";
        QTest::newRow("numbering fails")
            << "BEFORE UPDATE ON dij FOR EACH ROW BEGIN IF NEW.dHkod = 3 THEN "
               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'tilos'; END IF; END";
        QTest::newRow("connection killed while numbering")
            << "BEFORE UPDATE ON dij FOR EACH ROW BEGIN IF NEW.dHkod = 3 THEN "
               "KILL CONNECTION_ID(); END IF; END";
    }
    void failureHalfwayLeavesNothing() {
        QFETCH(QString, trigger);
        threeSharesAndAnEarlierYear();
        adminExec(QStringLiteral("CREATE TRIGGER fail_dij ") + trigger);
        const QList<QStringList> before = tableRows("dij");
        TForm25 w;
        w.show();
        click(w, "Button2");
        QCOMPARE(fx->messages->texts(),
                 (QStringList{"Hiba: Újban, INSERT-append a dij-ban ", "Elöirás bevitel vége."}));
        QCOMPARE(tableRows("dij"), before);
        QCOMPARE(openTransactions(), QStringLiteral("0"));
        QVERIFY(!Data->ZCon1.inTransaction());
        QCOMPARE(grid(w, "DBGrid2")->model()->rowCount(), 3);
        // Once the fault is gone the year can be made.
        adminExec("DROP TRIGGER fail_dij");
        fx->messages->clear();
        click(w, "Button2");
        QCOMPARE(fx->messages->texts(), QStringList{"Elöirás bevitel vége."});
        QCOMPARE(rowsOfYear("2009"), kRowsOf2009);
    }

    // Rows another tool left with a code below zero are no part of a new year.
    void leftoverRowsOfAnotherToolStayTheirOwn() {
        threeSharesAndAnEarlierYear();
        adminExec("INSERT INTO dij (dBerlokod,dHkod,dFt) VALUES (1,1,111);"
                  "INSERT INTO dij (dKod,dBerlokod,dHkod,dEv,dFt) VALUES (-5,1,2,'2007',222)");
        TForm25 w;
        w.show();
        click(w, "Button2");
        QCOMPARE(rowsOfYear("2009"), kRowsOf2009);
        QCOMPARE(adminQuery("SELECT dKod, dEv, dFt FROM dij WHERE dKod < 0 ORDER BY dFt"),
                 (QList<QStringList>{{"-1", QString(), "111.0000"}, {"-5", "2007", "222.0000"}}));
    }

    // The list of every year read four rows at a time, in the grid at its real size on the
    // 1280 x 1024 screen: walked down and up by keys, scrolled to its end, every row the statement
    // returns shown once in the order written (a row of no share left out); read again after a
    // press, it shows what another tool changed meanwhile.
    void prescriptionListPagesInTheGrid() {
        threeSharesAndAnEarlierYear();
        adminExec("INSERT INTO dij (dKod,dBerlokod,dHkod,dEv,dFt) "
                  "SELECT seq, NULL, 1 + seq % 4, '2007', IF(seq % 6 = 0, NULL, seq) "
                  "FROM seq_1_to_30");
        const auto expected = [] {
            QStringList fees;
            for (const QStringList& row :
                 adminQuery("SELECT dFt FROM dij JOIN hanyad ON dij.dHkod = hanyad.hKod "
                            "JOIN hrsz ON hanyad.hHrszkod = hrsz.tKod "
                            "JOIN tulaj ON hanyad.hNevkod = tulaj.jKod ORDER BY IDd"))
                fees << QString(row.first()).replace('.', ',');
            return fees;
        };
        const QStringList all = expected();
        QCOMPARE(all.size(), 26);
        struct PageSize {
            PageSize() { Data->ZQ60->setPageSize(4); }
            ~PageSize() { Data->ZQ60->setPageSize(0); }
        } pageSize;
        TForm25 w;
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.screen()->availableGeometry().size(), QSize(1280, 1024));
        w.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
        app::DbGrid* g = grid(w, "DBGrid2");
        QVERIFY(g->isVisible());
        const sql::Dataset& rows = *Data->ZQ60;
        const auto fee = [&] { return rows.fieldByName("dFt").asString(); };
        const auto feeShown = [g] {
            return g->currentIndex().siblingAtColumn(1).data().toString();
        };
        g->setFocus();
        QCOMPARE(rows.loadedRows(), 4);

        const auto key = [&] { return rows.fieldByName("IDd").asInteger(); };
        QStringList down{fee()};
        for (int i = 0; i < 60; ++i) {
            const qint64 before = key();
            QTest::keyClick(g, Qt::Key_Down);
            if (key() == before)
                break;
            down << fee();
            QCOMPARE(feeShown(), fee());
            QVERIFY(rows.loadedRows() <= 6 * 4);
        }
        QCOMPARE(down, all);
        QStringList up{fee()};
        for (int i = 0; i < 60; ++i) {
            const qint64 before = key();
            QTest::keyClick(g, Qt::Key_Up);
            if (key() == before)
                break;
            up.prepend(fee());
            QCOMPARE(feeShown(), fee());
        }
        QCOMPARE(up, all);
        QVERIFY(!rows.canFetchPrior());

        // Scrolled to the end, the last row written is the grid's last row.
        for (int i = 0; i < 60 && g->model()->canFetchMore({}); ++i) {
            g->scrollToBottom();
            QCoreApplication::processEvents();
        }
        QCOMPARE(g->model()->index(g->model()->rowCount() - 1, 1).data().toString(), all.last());

        // Another tool deletes the first row and adds one; revoking a year of no rows reads the
        // list again.
        adminExec("DELETE FROM dij ORDER BY IDd LIMIT 1;"
                  "INSERT INTO dij (dKod,dBerlokod,dHkod,dEv,dFt) VALUES (99,1,2,'2006',4321)");
        typeInto(w, "Edit1", QStringLiteral("2001"));
        click(w, "Button5");
        const QStringList now = expected();
        QCOMPARE(now.size(), all.size());
        QCOMPARE(g->model()->rowCount(), 4);
        QCOMPARE(g->model()->index(0, 1).data().toString(), now.first());
        QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(fee(), QStringLiteral("4321,0000"));
        QCOMPARE(feeShown(), fee());
        QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(fee(), now.first());
    }

    // The refusals in real message boxes, closed with Esc and with the close box.
    void refusalsInRealBoxes_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("text");
        QTest::newRow("year taken, Esc")
            << "2008" << int(RealBoxAnswer::How::Escape) << "Erre az évre már készült előírás!";
        QTest::newRow("bad year, close box")
            << "20O9" << int(RealBoxAnswer::How::CloseBox) << "Hibás év!";
    }
    void refusalsInRealBoxes() {
        QFETCH(QString, year);
        QFETCH(int, how);
        threeSharesAndAnEarlierYear();
        const QList<QStringList> before = tableRows("dij");
        TForm25 w;
        w.show();
        typeInto(w, "Edit1", year);
        {
            RealBoxAnswer answer(*fx, RealBoxAnswer::How(how));
            click(w, "Button2");
            QTEST(answer.texts.value(0), "text");
            QCOMPARE(answer.texts.size(), 1);
        }
        QCOMPARE(tableRows("dij"), before);
        QVERIFY(w.isVisible());
    }
};

TAVRELO_TEST_MAIN(TestPrescription)
#include "test_prescription.moc"

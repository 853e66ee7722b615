// Printing through the data module: a report data set bound to a slot, one driven by handlers,
// report variables kept from one print to the next, and a failing feed.
#include "WindowTest.h"

#include "Feeds.h"
#include "Nyomtat.h"
#include "Unit2.h"
#include "conv/Conventions.h"
#include "report/PreviewDialog.h"
#include "report/Variables.h"
#include "sql/Error.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace windowtest;

namespace {

const char* const kTemplate = R"(# test template
[Page]
font = Arial,9
[PageHeader height=8]
text x=0 y=0 w=150 "Lista [kelt]"
[MasterData dataset=frDBDataSet9 height=5]
text x=0 y=0 w=150 "A [ZQ30."jNeve"]"
[MasterData dataset=frUserDataset3 height=5]
text x=0 y=0 w=150 "B [COUNT]. [frUserDataset3."jNeve"]"
[Summary height=5]
text x=0 y=0 w=150 "Összesen [COUNT]"
)";

// Owners, each followed by his shares through the settlement detail feed.
const char* const kDetailTemplate = R"(# detail template
[MasterData dataset=frUserDataset3 height=5]
text x=0 y=0 w=150 "[ZQ30."jNeve"]"
[DetailData dataset=frUserDataset4 height=5]
text x=0 y=0 w=150 "[ZQ13."tHRSZ"]"
)";

// Shows the report and returns the texts of its first page; empty when no preview came.
QStringList printed(ModalScript& script, const QString& name = QStringLiteral("feeds.frf")) {
    QStringList texts;
    script.then([&](QDialog& preview) {
        texts = qobject_cast<report::PreviewDialog*>(&preview)->document().page(0).texts();
    });
    reports::showReport(name, nullptr);
    return texts;
}

} // namespace

class TestFeeds : public QObject {
    Q_OBJECT
    ScriptedMessages* messages = nullptr;
    QTemporaryDir dir;
    QString home;

private slots:
    void initTestCase() {
        messages = &installScriptedMessages();
        testsupport::useFreshDatabase(QStringLiteral("t_feeds"));
        testsupport::adminExec(
            QStringLiteral("INSERT INTO tulaj (jKod,jNeve,jBERLOkod) VALUES (1,'Pál Zoltán',1),"
                           "(2,'Őri Ödön',1),(3,'Oláh Péter',1)"));
        conv::installProcessWide();
        Data = new TData();
        Data->ZQ30->setSql({"SELECT * FROM tulaj", "ORDER BY jNeve"});
        Data->ZQ30->open();
        home = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QFile f(QStringLiteral("feeds.frf"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kTemplate);
        f.close();
        QFile detail(QStringLiteral("detail.frf"));
        QVERIFY(detail.open(QIODevice::WriteOnly));
        detail.write(kDetailTemplate);
        detail.close();
    }
    void cleanupTestCase() {
        QDir::setCurrent(home);
        delete Data;
        Data = nullptr;
    }
    void init() { messages->clear(); }

    void bothKindsOfDataSetWalkTheirRows() {
        reports::setVariable(QStringLiteral("kelt"), QStringLiteral("2009"));
        ModalScript script;
        const QStringList texts = printed(script);
        QCOMPARE(texts, (QStringList{"Lista 2009", "A Oláh Péter", "A Őri Ödön", "A Pál Zoltán",
                                     "B 4. Oláh Péter", "B 5. Őri Ödön", "B 6. Pál Zoltán",
                                     "Összesen 6"}));
    }

    // A variable no action of this print sets still holds the value of an earlier print.
    void variablesOutliveAPrint() {
        reports::setVariable(QStringLiteral("kelt"), 12.5);
        {
            ModalScript script;
            QCOMPARE(printed(script).value(0), QStringLiteral("Lista 12,5"));
        }
        ModalScript script;
        QCOMPARE(printed(script).value(0), QStringLiteral("Lista 12,5"));
    }

    // A failing feed shows the report's error box and no preview; the action goes on.
    void failingFeedShowsNoPreview() {
        // The settlement detail feed reads the fee rows, which are gone.
        testsupport::adminExec(QStringLiteral("RENAME TABLE dij TO dij_away"));
        ModalScript script;
        const QStringList texts = printed(script, QStringLiteral("detail.frf"));
        testsupport::adminExec(QStringLiteral("RENAME TABLE dij_away TO dij"));
        QVERIFY(texts.isEmpty());
        QVERIFY(script.shownWindows.isEmpty());
        QCOMPARE(messages->shown.size(), size_t(1));
        QCOMPARE(messages->shown[0].kind, Message::Kind::Error);
        QVERIFY2(messages->shown[0].text.contains(QStringLiteral("doesn't exist")),
                 qPrintable(messages->shown[0].text));
    }

    // The settlement detail feed gives each owner of ZQ30 his shares on the settlement's lots
    // with a fee row of the year, read again for every owner.
    void settlementDetailFollowsTheOwner() {
        testsupport::adminExec(QStringLiteral(
            "INSERT INTO hrsz (tKod,tHRSZ,tTelepules,tHA) VALUES (1,'0100','Szalafő',2),"
            "(2,'0200','Ispánk',3),(3,'0300','Szalafő',4);"
            "INSERT INTO hanyad (hKod,hHRSZkod,hNEVkod,hHanyada,hHanyad) VALUES (1,1,3,1,2),"
            "(2,2,3,1,1),(3,3,1,1,1),(4,1,1,1,2);"
            "INSERT INTO dij (dKod,dHkod,dEv,dFt) VALUES (1,1,'2009',10),(2,2,'2009',20),"
            "(3,3,'2010',30),(4,4,'2009',40)"));
        reports::setSettlementDetail(QStringLiteral("Szalafő"), QStringLiteral("2009"));
        ModalScript script;
        const QStringList texts = printed(script, QStringLiteral("detail.frf"));
        testsupport::adminExec(
            QStringLiteral("DELETE FROM hrsz; DELETE FROM hanyad; DELETE FROM dij"));
        QCOMPARE(texts, (QStringList{"Oláh Péter", "0100", "Őri Ödön", "Pál Zoltán", "0100"}));
        QCOMPARE(reports::variable(QStringLiteral("nev_ha")).toString(), QStringLiteral("1"));
        QCOMPARE(reports::variable(QStringLiteral("nev_Ft")).toString(), QStringLiteral("40"));
    }
};

TAVRELO_TEST_MAIN(TestFeeds)
#include "test_feeds.moc"

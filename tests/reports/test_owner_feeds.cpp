// The owner feeds of the title sheet copy: frDBDataSet5 and frUserDataset1 walk the shares in
// ZQ12 and keep nev_ha / nev_ossz_ha at the printed owner's total share area.
#include "WindowTest.h"

#include "Nyomtat.h"
#include "Unit2.h"
#include "conv/Conventions.h"
#include "report/PreviewDialog.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace windowtest;
using testsupport::adminExec;

namespace {

const char* const kTemplate = R"(# owner feeds
[Page]
font = Arial,9
[MasterData dataset=frDBDataSet5 height=5]
text x=0 y=0 w=150 "A [ZQ12."jNeve"] [nev_ha]"
[MasterData dataset=frUserDataset1 height=5]
text x=0 y=0 w=150 "B [frUserDataset1."jNeve"] [nev_ossz_ha] [nev_ha]"
[Summary height=5]
text x=0 y=0 w=150 "C [nev_ossz_ha] [nev_ha]"
)";

// The shares of lot `lot` with their owners, by owner name, as the title sheet prints them.
void openShares(int lot) {
    sql::Query& q = *Data->ZQ12;
    q.close();
    q.setSql({"SELECT * FROM hanyad", "JOIN hrsz  ON hrsz.tkod = hanyad.hHRSZkod",
              "JOIN tulaj ON tulaj.jkod = hanyad.hNEVkod", "WHERE hHRSZkod = :p1",
              "ORDER BY jNeve"});
    q.setParamInteger("p1", lot);
    q.open();
}

QStringList printed() {
    QStringList texts;
    ModalScript script;
    script.then([&](QDialog& preview) {
        texts = qobject_cast<report::PreviewDialog*>(&preview)->document().page(0).texts();
    });
    reports::showReport(QStringLiteral("feeds.frf"), nullptr);
    return texts;
}

} // namespace

class TestOwnerFeeds : public QObject {
    Q_OBJECT
    ScriptedMessages* messages = nullptr;
    QTemporaryDir dir;
    QString home;

private slots:
    void initTestCase() {
        messages = &installScriptedMessages();
        testsupport::useFreshDatabase(QStringLiteral("t_owner_feeds"));
        // Őri Ödön holds 2/3 of 62,5 ha (41,6667 with the product taken first, 41,66875 were
        // the quotient rounded first) and 1/4 of 2 ha under another lessee code; Pál Zoltán 1/3
        // of 62,5 ha and half of a lot that is gone (not counted).
        adminExec(QStringLiteral(
            "INSERT INTO tulaj (jKod,jNeve,jBERLOkod) VALUES (1,'Pál Zoltán',1),(2,'Őri Ödön',1);"
            "INSERT INTO hrsz (tKod,tHRSZ,tHA,tHanyad) VALUES (1,'07/1',62.5,3),(2,'012',2,4);"
            "INSERT INTO hanyad (hKod,hHRSZkod,hNEVkod,hHanyada,hHanyad,hBERLOkod) VALUES "
            "(1,1,2,2,3,1),(2,1,1,1,3,1),(3,2,2,1,4,NULL),(4,9,1,1,2,1)"));
        conv::installProcessWide();
        Data = new TData();
        home = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QFile f(QStringLiteral("feeds.frf"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kTemplate);
    }
    void cleanupTestCase() {
        QDir::setCurrent(home);
        delete Data;
        Data = nullptr;
    }

    // Both data sets visit both owners in the order of ZQ12 (Hungarian: Ő before P); the variables
    // follow the owner being printed, summed over all his lots whatever their lessee codes.
    void variablesFollowTheOwner() {
        openShares(1);
        QCOMPARE(printed(), (QStringList{"A Őri Ödön 42,16666667", "A Pál Zoltán 20,83333333",
                                         "B Őri Ödön 42,16666667 42,16666667",
                                         "B Pál Zoltán 20,83333333 20,83333333", "C 0 0"}));
        QVERIFY(messages->shown.empty());
    }

    // No share: every feed reports 0.
    void noShareGivesZero() {
        reports::setVariable(QStringLiteral("nev_ha"), QStringLiteral("régi"));
        openShares(5);
        QCOMPARE(printed(), QStringList{"C 0 0"});
    }
};

TAVRELO_TEST_MAIN(TestOwnerFeeds)
#include "test_owner_feeds.moc"

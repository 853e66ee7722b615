// Printing through the data module: a report data set bound to a slot, one driven by handlers,
// report variables kept from one print to the next, and a failing feed.
#include "WindowTest.h"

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
text x=0 y=0 w=150 "B [sor]. [frUserDataset3."jNeve"]"
[Summary height=5]
text x=0 y=0 w=150 "Összesen [COUNT]"
)";

// Shows the report and returns the texts of its first page; empty when no preview came.
QStringList printed(ModalScript& script) {
    QStringList texts;
    script.then([&](QDialog& preview) {
        texts = qobject_cast<report::PreviewDialog*>(&preview)->document().page(0).texts();
    });
    reports::showReport(QStringLiteral("feeds.frf"), nullptr);
    return texts;
}

} // namespace

class TestFeeds : public QObject {
    Q_OBJECT
    ScriptedMessages* messages = nullptr;
    QTemporaryDir dir;
    QString home;
    UserReportDataSet* feed = nullptr;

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
        // A handler-driven data set numbering its rows in a report variable.
        feed = Data->frUserDataset(3);
        feed->onFirst = [] {
            Data->ZQ30->first();
            reports::setVariable(QStringLiteral("sor"), 1);
        };
        feed->onNext = [] {
            Data->ZQ30->next();
            reports::setVariable(QStringLiteral("sor"),
                                 reports::variable(QStringLiteral("sor")).toInt() + 1);
        };
        feed->onEof = [] { return Data->ZQ30->eof(); };
    }
    void cleanupTestCase() {
        feed->onFirst = nullptr;
        feed->onNext = nullptr;
        feed->onEof = nullptr;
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
                                     "B 1. Oláh Péter", "B 2. Őri Ödön", "B 3. Pál Zoltán",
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
        const auto next = feed->onNext;
        feed->onNext = [] { throw sql::Error(1146, QStringLiteral("Table 'x' doesn't exist")); };
        ModalScript script;
        QVERIFY(printed(script).isEmpty());
        feed->onNext = next;
        QVERIFY(script.shownWindows.isEmpty());
        QCOMPARE(messages->shown.size(), size_t(1));
        QCOMPARE(messages->shown[0].kind, Message::Kind::Error);
        QVERIFY(messages->shown[0].text.contains(QStringLiteral("Table 'x' doesn't exist")));
    }
};

TAVRELO_TEST_MAIN(TestFeeds)
#include "test_feeds.moc"

// Start-up and the main window: the loading box, the data module with its eight open tables, the
// menu, the conventions, the start-up failure message and the top-level error box.
#include "Application.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "conv/Conventions.h"
#include "schema/AdminConnection.h"
#include "schema/Schema.h"
#include "sql/Error.h"
#include "testsupport/PrivateServer.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/TestMain.h"
#include "ui/Dialogs.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <memory>

namespace {

// The start-up failure message, word for word.
const QString failureText =
    QStringLiteral("A MySQL adatbáziskezelöt nem találja.\n"
                   "A program müködéséhez szükséges.\n"
                   "Telepítés lépései:\n"
                   "1.MySQL telepítés (Kelunor1_MySQL.exe).\n"
                   "2.Haszonbérleti adatbázis létrehozása (Merovan09_Create.exe).\n"
                   "3. A haszonbérleti program futtatás (Merovan09.exe).");

// What the operator saw, in order: "modal:<title>", "confirm:<text>", "error:<text>", ...
QStringList journal;

// Message boxes answered from a script and written to the journal.
class ScriptedMessages final : public ui::MessageService {
public:
    explicit ScriptedMessages(std::deque<ui::Confirm> confirmAnswers)
        : m_confirmAnswers(std::move(confirmAnswers)) {}

    void information(QWidget*, const QString& text) override {
        journal << QStringLiteral("information:") + text;
    }
    ui::Confirm confirm(QWidget*, const QString& text) override {
        journal << QStringLiteral("confirm:") + text;
        if (m_confirmAnswers.empty()) {
            journal << QStringLiteral("unexpected confirmation");
            return ui::Confirm::Closed;
        }
        const ui::Confirm answer = m_confirmAnswers.front();
        m_confirmAnswers.pop_front();
        return answer;
    }
    bool question(QWidget*, const QString& text) override {
        journal << QStringLiteral("question:") + text;
        return false;
    }
    void error(QWidget*, const QString& text) override {
        journal << QStringLiteral("error:") + text;
    }

private:
    std::deque<ui::Confirm> m_confirmAnswers;
};

// Plays the operator for modal windows: writes the title to the journal; the loading box either
// runs for real (its timer closes it) or is passed at once.
void scriptModals(bool runLoadingBoxForReal) {
    ui::setModalRunner([runLoadingBoxForReal](QDialog& dialog) {
        journal << QStringLiteral("modal:") + dialog.windowTitle();
        if (qobject_cast<TAboutBox*>(&dialog) && runLoadingBoxForReal)
            return dialog.exec();
        return int(QDialog::Accepted);
    });
}

void scriptMessages(std::deque<ui::Confirm> confirmAnswers = {}) {
    ui::setMessageService(std::make_unique<ScriptedMessages>(std::move(confirmAnswers)));
}

QStringList entryTexts(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* a : actions)
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

QMenu* topLevelMenu(const TForm1& form, const QString& title) {
    for (QAction* a : form.menuBar()->actions())
        if (a->text() == title)
            return a->menu();
    return nullptr;
}

// Environment variables a test points elsewhere and puts back.
class EnvironmentGuard {
public:
    explicit EnvironmentGuard(std::initializer_list<const char*> names) {
        for (const char* name : names)
            m_saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
    }
    ~EnvironmentGuard() {
        for (const Saved& s : m_saved) {
            if (s.wasSet)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    std::vector<Saved> m_saved;
};

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void normalStartShowsTheLoadingBoxThenOpensTheTables();
    void captionAndMenu();
    void menuEntriesOpenTheirWindows();
    void kilepesClosesTheMainWindow();
    void serverDown_data();
    void serverDown();
    void serverDownRealBox_data();
    void serverDownRealBox();
    void databaseErrorNoWindowCatchesShowsTheErrorBox();
    void secondProgramOnTheSameDatabaseEnds();

private:
    // A server with the register's database, stopped; the program's settings point at it until
    // the returned guard goes.
    std::unique_ptr<EnvironmentGuard> pointAtStoppedServer();

    std::unique_ptr<testsupport::PrivateServer> m_server; // started when first needed
};

void StartupTest::initTestCase() {
    // Closing the main window may write an automatic backup: into a folder of this test's own.
    static QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    testsupport::useFreshDatabase(QStringLiteral("t_app_startup"));
    testsupport::adminExec(
        QStringLiteral("INSERT INTO hrsz (tKod, tHRSZ, tHA) VALUES (1, '12/3', 1.25);"
                       "INSERT INTO berlo (bNev) VALUES ('Tavrelo Vadásztársaság')"));
}

void StartupTest::init() {
    journal.clear();
    conv::resetToDefaults();
    scriptMessages();
    scriptModals(false);
}

void StartupTest::cleanup() {
    ui::setModalRunner({});
    ui::setMessageService(nullptr);
    conv::resetToDefaults();
    QCOMPARE(Data, nullptr);
}

void StartupTest::cleanupTestCase() {
    m_server.reset();
}

void StartupTest::normalStartShowsTheLoadingBoxThenOpensTheTables() {
    bool databaseTouchedBeforeTheBox = true;
    int timerInterval = 0;
    int boxResult = -1;
    ui::setModalRunner([&](QDialog& dialog) {
        journal << QStringLiteral("modal:") + dialog.windowTitle();
        auto* box = qobject_cast<TAboutBox*>(&dialog);
        if (!box)
            return int(QDialog::Rejected);
        databaseTouchedBeforeTheBox = Data != nullptr;
        timerInterval = box->Timer1.interval();
        // Shown for real: the box's own timer closes it after a second.
        boxResult = dialog.exec();
        return boxResult;
    });

    TForm1 form;
    QCOMPARE(journal, QStringList{QStringLiteral("modal:Betöltés...")});
    QVERIFY(!databaseTouchedBeforeTheBox);
    QCOMPARE(timerInterval, 1000);
    QCOMPARE(boxResult, int(QDialog::Accepted));
    QVERIFY(!form.exitRequested());

    QVERIFY(Data);
    QVERIFY(Data->ZCon1.connected());
    const std::vector<sql::Table*> tables = Data->tables();
    QCOMPARE(tables.size(), size_t(8));
    for (sql::Table* t : tables)
        QVERIFY2(t->active(), qPrintable(t->name()));
    QCOMPARE(Data->ZTable2->fieldByName(QStringLiteral("tHRSZ")).asString(),
             QStringLiteral("12/3"));
    QCOMPARE(Data->ZTable4->fieldByName(QStringLiteral("bNev")).asString(),
             QStringLiteral("Tavrelo Vadásztársaság"));

    // The process-wide conventions: decimal comma and full-stop dates.
    QCOMPARE(conv::textToFloat(QStringLiteral("12,5")), 12.5);
    QVERIFY_THROWS_EXCEPTION(conv::ConversionError, conv::textToFloat(QStringLiteral("12.5")));
    QCOMPARE(conv::dateToText(QDate(2009, 3, 7)), QStringLiteral("2009.03.07"));
    QCOMPARE(Data->ZTable2->fieldByName(QStringLiteral("tHA")).asString(),
             QStringLiteral("1,2500"));
}

void StartupTest::captionAndMenu() {
    TForm1 form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Tavrelo   Ver. 2.0  2009. "));
    QCOMPARE(form.menuBar()->objectName(), QStringLiteral("MainMenu1"));

    QCOMPARE(entryTexts(form.menuBar()->actions()),
             QStringList({"Haszonbérlet", "Tulajdoni lap", "Helyrajziszám", "Tulajdonos", "Bérlö",
                          "Meghatalmazott", "Segédlet", "Névjegy", "Kilépés"}));

    const QMenu* lease = topLevelMenu(form, QStringLiteral("Haszonbérlet"));
    QVERIFY(lease);
    QCOMPARE(entryTexts(lease->actions()),
             QStringList({"Kifizetés", "Kifizetés storno", "Napi pénztár jelentés", "-",
                          "Bérleti dij", "Helyrajzi szám", "Tulajdonos", "Település", "-",
                          "Az éves díj beírása", "Éves előírás készítés"}));

    const QMenu* help = topLevelMenu(form, QStringLiteral("Segédlet"));
    QVERIFY(help);
    QCOMPARE(entryTexts(help->actions()),
             QStringList({"Hányad", "HRSZ", "Tulajdonos", "Meghatalmazás", "Dij", "Kifizetés",
                          "Egyenleg", "-", "Adatmentés...", "Adatvisszatöltés..."}));
    // Only the two menus have sub-entries.
    for (QAction* a : form.menuBar()->actions())
        QCOMPARE(a->menu() != nullptr, a->text() == QStringLiteral("Haszonbérlet") ||
                                           a->text() == QStringLiteral("Segédlet"));
}

void StartupTest::menuEntriesOpenTheirWindows() {
    MenuWindows windows;
    windows[QStringLiteral("mnuHelyrajziszam")] = [](QWidget* parent) {
        auto window = std::make_unique<QDialog>(parent);
        window->setWindowTitle(QStringLiteral("Helyrajzi szám"));
        return window;
    };
    windows[QStringLiteral("mnuTulajdonos")] = [](QWidget*) -> std::unique_ptr<QDialog> {
        throw sql::Error(1146, QStringLiteral("Table 'merovan.tulaj' doesn't exist"));
    };
    TForm1 form(std::move(windows));
    journal.clear();

    form.menuEntry(QStringLiteral("mnuHelyrajziszam"))->trigger();
    QCOMPARE(journal, QStringList{QStringLiteral("modal:Helyrajzi szám")});

    // A database error the opening window does not catch: the error box, and the program goes on.
    form.menuEntry(QStringLiteral("mnuTulajdonos"))->trigger();
    QCOMPARE(journal.last(), QStringLiteral("error:Table 'merovan.tulaj' doesn't exist"));

    form.menuEntry(QStringLiteral("mnuNevjegy"))->trigger();
    QCOMPARE(journal.last(), QStringLiteral("modal:Névjegy"));
    form.menuEntry(QStringLiteral("mnuHelyrajziszam"))->trigger();
    QCOMPARE(journal.last(), QStringLiteral("modal:Helyrajzi szám"));
    QCOMPARE(journal.size(), 4);
}

void StartupTest::kilepesClosesTheMainWindow() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.menuEntry(QStringLiteral("mnuKilepes"))->trigger();
    QVERIFY(!form.isVisible());
}

void StartupTest::serverDown_data() {
    QTest::addColumn<ui::Confirm>("answer");
    QTest::newRow("Yes ends the program") << ui::Confirm::Yes;
    QTest::newRow("closed box goes on") << ui::Confirm::Closed;
}

std::unique_ptr<EnvironmentGuard> StartupTest::pointAtStoppedServer() {
    if (!m_server) {
        m_server = std::make_unique<testsupport::PrivateServer>();
        const setup::AdminConnection admin(m_server->adminLogin());
        setup::createSchema(admin, QStringLiteral("t_app_startup_down"), sql::Settings().user);
    }
    m_server->stop();
    auto environment = std::make_unique<EnvironmentGuard>(std::initializer_list<const char*>{
        "TAVRELO_DB_HOST", "TAVRELO_DB_PORT", "TAVRELO_DB_SOCKET", "TAVRELO_DB_NAME"});
    qputenv("TAVRELO_DB_HOST", "127.0.0.1");
    qputenv("TAVRELO_DB_PORT", QByteArray::number(m_server->port()));
    qputenv("TAVRELO_DB_SOCKET", QByteArray());
    qputenv("TAVRELO_DB_NAME", "t_app_startup_down");
    return environment;
}

void StartupTest::serverDown() {
    QFETCH(ui::Confirm, answer);
    // A server with the register's database, stopped before the program starts.
    const std::unique_ptr<EnvironmentGuard> environment = pointAtStoppedServer();
    testsupport::PrivateServer& server = *m_server;
    scriptMessages({answer});

    TForm1 form;
    // The failure message comes after the loading box, with exactly its text.
    QCOMPARE(journal, QStringList({QStringLiteral("modal:Betöltés..."),
                                   QStringLiteral("confirm:") + failureText}));
    QCOMPARE(form.exitRequested(), answer == ui::Confirm::Yes);
    if (answer == ui::Confirm::Yes)
        return;

    // Start-up went on without a connection: conventions set, tables closed.
    QCOMPARE(conv::textToFloat(QStringLiteral("12,5")), 12.5);
    QCOMPARE(conv::dateToText(QDate(2009, 3, 7)), QStringLiteral("2009.03.07"));
    QVERIFY(Data);
    for (sql::Table* t : Data->tables())
        QVERIFY2(!t->active(), qPrintable(t->name()));

    // A statement while the server is still down fails with the connection's error ...
    Data->ZQ10->setSql({QStringLiteral("SELECT COUNT(*) AS n FROM hrsz")});
    QVERIFY_THROWS_EXCEPTION(sql::Error, Data->ZQ10->open());
    // ... and once it is up, the next statement connects and runs.
    server.start();
    Data->ZQ10->open();
    QCOMPARE(Data->ZQ10->fieldByName(QStringLiteral("n")).asInteger(), 0);
    QVERIFY(!Data->ZTable2->active());
    QCOMPARE(journal.size(), 2);
}

// The real message box: Esc and the window's close box let start-up go on without a connection;
// only "Yes" ends the program.
void StartupTest::serverDownRealBox_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("ends");
    QTest::newRow("Yes") << "Yes" << true;
    QTest::newRow("Esc") << "Esc" << false;
    QTest::newRow("close box") << "close box" << false;
}

void StartupTest::serverDownRealBox() {
    QFETCH(QString, how);
    QFETCH(bool, ends);
    const std::unique_ptr<EnvironmentGuard> environment = pointAtStoppedServer();
    ui::setMessageService(nullptr);

    // Plays the operator once the box is up; a box that ignores the answer is ended by its button
    // so the test cannot hang, and the test then fails on what the box answered.
    QString seenText;
    QStringList seenButtons;
    bool ignored = false;
    QTimer operatorTimer;
    operatorTimer.setInterval(50);
    connect(&operatorTimer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        operatorTimer.stop();
        seenText = box->text();
        for (QAbstractButton* b : box->buttons())
            seenButtons << b->text();
        if (how == QLatin1String("Yes"))
            QTest::mouseClick(box->buttons().value(0), Qt::LeftButton);
        else if (how == QLatin1String("Esc"))
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->windowHandle()->close();
        QTimer::singleShot(500, box, [box, &ignored] {
            ignored = true;
            box->buttons().value(0)->click();
        });
    });
    operatorTimer.start();

    TForm1 form;
    QCOMPARE(seenText, failureText);
    QCOMPARE(seenButtons, QStringList{QStringLiteral("Yes")});
    QVERIFY2(!ignored, "the box stayed open");
    QCOMPARE(form.exitRequested(), ends);
    if (!ends) {
        // Start-up went on: the conventions are set.
        QCOMPARE(conv::textToFloat(QStringLiteral("12,5")), 12.5);
        QVERIFY(Data);
    }
}

void StartupTest::databaseErrorNoWindowCatchesShowsTheErrorBox() {
    TForm1 form;
    journal.clear();
    // A control whose handler runs a statement the server refuses and catches nothing.
    QPushButton button(QStringLiteral("Futtat"));
    connect(&button, &QPushButton::clicked, &button, [] {
        Data->ZQ10->close();
        Data->ZQ10->setSql({QStringLiteral("SELECT * FROM nincsilyen WHERE jKod = :p1")});
        Data->ZQ10->setParamText(QStringLiteral("p1"), QStringLiteral("1"));
        Data->ZQ10->open();
    });
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(journal.size(), 1);
    QVERIFY2(journal.first().startsWith(QLatin1String("error:")), qPrintable(journal.first()));
    QVERIFY2(journal.first().contains(QLatin1String("nincsilyen")), qPrintable(journal.first()));

    // The program goes on: the next click reaches the handler again, other work goes through.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(journal.size(), 2);
    Data->ZQ10->setSql({QStringLiteral("SELECT COUNT(*) AS n FROM hrsz")});
    Data->ZQ10->open();
    QCOMPARE(Data->ZQ10->fieldByName(QStringLiteral("n")).asInteger(), 1);

    // The same for an error raised from a queued call.
    QMetaObject::invokeMethod(
        &button, [] { throw sql::Error(2006, QStringLiteral("MySQL server has gone away")); },
        Qt::QueuedConnection);
    QTRY_COMPARE(journal.size(), 3);
    QCOMPARE(journal.last(), QStringLiteral("error:MySQL server has gone away"));
}

// A program already holds the database: the second one says so and ends; once the first is gone,
// a program starts as usual.
void StartupTest::secondProgramOnTheSameDatabaseEnds() {
    auto running = std::make_unique<sql::Connection>();
    running->setInstanceLock(true);
    running->connect();
    {
        TForm1 second;
        QCOMPARE(journal, QStringList({QStringLiteral("modal:Betöltés..."),
                                       QStringLiteral("information:A program már fut ezen az "
                                                      "adatbázison.")}));
        QVERIFY(second.exitRequested());
    }
    running.reset();
    journal.clear();
    TForm1 form;
    QVERIFY(!form.exitRequested());
    QCOMPARE(journal, QStringList{QStringLiteral("modal:Betöltés...")});
    QVERIFY(Data->ZTable2->active());
}

int main(int argc, char* argv[]) {
    testsupport::preferOffscreen();
    // The program's own application object: it shows failures no window caught.
    app::Application application(argc, argv);
    StartupTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_startup.moc"

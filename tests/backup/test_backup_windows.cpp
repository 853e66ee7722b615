// Backups in the program: "Adatmentés..." and "Adatvisszatöltés..." at the end of "Segédlet",
// their progress window, and the automatic backup when the main window closes.
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit35.h"
#include "WindowTest.h"
#include "backup/CheckJob.h"
#include "conv/Conventions.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/TestMain.h"
#include "ui/Dialogs.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

const QString kDatabase = QStringLiteral("t_backup_windows");

QList<QStringList> snapshot() {
    QList<QStringList> all;
    for (const char* table :
         {"hrsz", "tulaj", "hanyad", "berlo", "meghatalm", "dij", "kifiz", "egyenleg"})
        all << testsupport::adminQuery(
            QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
    return all;
}

// A program that has ended lets go of the database's lock on the server a moment later; the
// next one starts after that.
void waitUntilTheProgramHasEnded() {
    // QTRY_COMPARE polls the server until no session holds the lock named
    // "tavrelo:t_backup_windows", and fails the test if it is still taken when the macro's timeout
    // runs out.
    QTRY_COMPARE(
        testsupport::adminValue(QStringLiteral("SELECT IS_FREE_LOCK('tavrelo:%1')").arg(kDatabase)),
        QStringLiteral("1"));
}

} // namespace

// Each slot drives a real main window. Modal dialogs go through the runner set up in initTestCase
// and messages go to the scripted service, so a test can check which windows opened, in what
// order, and what was said.
class BackupWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void entriesCloseTheHelpMenu();
    void automaticBackupAtTheEndOnceADayNewestThirtyKept();
    void failedAutomaticBackupIsReportedOnceAndTheProgramEnds();
    void backupAndRestoreFromTheMenu();
    void cancelledBackupLeavesNoFile();
    void refusedFileChangesNothing();
    void escapeInTheRealQuestionBoxRestoresNothing();

private:
    // XDG_DATA_HOME points at m_dir/data, so the program's automatic backups are expected in
    // data/tavrelo/backups inside the temporary folder.
    QString automaticFolder() const {
        return m_dir.filePath(QStringLiteral("data/tavrelo/backups"));
    }
    // The names carry yyyy-MM-dd_HHmmss, so name order is also age order: first() is the oldest
    // and last() the newest.
    QStringList automaticBackups() const {
        return QDir(automaticFolder()).entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir m_dir;
    windowtest::ScriptedMessages* m_messages = nullptr;
    QStringList m_shown;         // "class:title" of each modal window
    QString m_nextFile;          // what the operator picks in the next file dialog
    bool m_cancelAtOnce = false; // "Mégse" as soon as the progress window is up
};

void BackupWindowsTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    // This is set before any window is made, so every backup folder the program derives lands
    // inside the temporary folder and never in the user's own data.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("data"))));
    testsupport::useFreshDatabase(kDatabase);
    m_messages = &windowtest::installScriptedMessages();
    // The operator: the loading box passes, the file dialog takes the planned file, the progress
    // window runs for real.
    ui::setModalRunner([this](QDialog& dialog) {
        // This records entries such as "TForm35:Adatmentés...". The tests compare these lists to
        // check which dialogs appeared and in what order.
        m_shown << QString::fromLatin1(dialog.metaObject()->className()) + QLatin1Char(':') +
                       dialog.windowTitle();
        // The loading box is accepted without showing it, so starting the program does not wait
        // for a click.
        if (qobject_cast<TAboutBox*>(&dialog))
            return int(QDialog::Accepted);
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            // The accept button's label is appended, for example
            // "QFileDialog:Adatmentés...:Mentés", which tells the save dialog from the open
            // dialog.
            m_shown.last() += QLatin1Char(':') + files->labelText(QFileDialog::Accept);
            // An empty planned file stands for the operator cancelling the file dialog.
            if (m_nextFile.isEmpty())
                return int(QDialog::Rejected);
            files->show();
            files->selectFile(m_nextFile);
            static_cast<QDialog*>(files)->accept(); // the dialog's own checks run
            // The test returns the result that the dialog's own accept settled on, rather than
            // assuming Accepted, so a file that the dialog turns down still counts as rejected.
            return files->result();
        }
        if (m_cancelAtOnce) {
            // A zero-delay timer fires only once exec() below is running its event loop. It clicks
            // the child named Button1, the cancel button by the field's comment. Using the dialog
            // as the timer's context drops the timer if the dialog is gone.
            QTimer::singleShot(0, &dialog, [&dialog] {
                dialog.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
            });
        }
        // Any other dialog runs modally for real, so the progress window does its whole job.
        return dialog.exec();
    });
}

void BackupWindowsTest::init() {
    // Resets the data to two hrsz rows, one tulaj, one kifiz and one berlo. The apostrophe, double
    // quotes, accented letters and backslash (the C++ '\\\\' reaches SQL as '\\', which is one
    // stored backslash) check that dump and restore keep awkward text unchanged.
    testsupport::adminExec(QStringLiteral(
        "DELETE FROM hrsz; DELETE FROM tulaj; DELETE FROM kifiz; DELETE FROM berlo;"
        "INSERT INTO hrsz (tKod,tHRSZ,tTelepules,tHA,tHanyad,tMuvag) VALUES"
        " (1,'012/3','Őriszentpéter',1.2345,100,'szántó'),(2,'7','Ürgehegy',2,1,'erdő');"
        "INSERT INTO tulaj (jKod,jNeve,jUtca) VALUES (1,'O''Brien \"Öreg\" Ödön','Fő út \\\\ 1.');"
        "INSERT INTO kifiz (kKod,kNevKod,kDatum,kKiFt,kBizszam) VALUES (1,1,'2009-05-04',1235,1);"
        "INSERT INTO berlo (bNev) VALUES ('Őrségi Vadásztársaság')"));
    // Removes the automatic backups left by earlier tests, so each test counts from zero.
    QDir(automaticFolder()).removeRecursively();
    // The previous test's program must release its lock before this test opens a new one.
    waitUntilTheProgramHasEnded();
    m_messages->clear();
    m_messages->questionAnswers.clear();
    m_shown.clear();
    m_nextFile.clear();
    m_cancelAtOnce = false;
    conv::resetToDefaults();
}

void BackupWindowsTest::cleanup() {
    // Each test's window must be gone by now and must have cleared the global Data, so the next
    // test starts without leftover state.
    QCOMPARE(Data, nullptr);
}

void BackupWindowsTest::entriesCloseTheHelpMenu() {
    TForm1 form;
    QMenu* help = form.findChild<QMenu*>(QStringLiteral("mnuSegedlet"));
    QVERIFY(help);
    const QList<QAction*> entries = help->actions();
    // There are ten entries: index 7 is the separator, and 8 and 9 are the two backup entries.
    // These must be the same actions that menuEntry finds by name.
    QCOMPARE(entries.size(), 10);
    QVERIFY(entries.at(7)->isSeparator());
    QCOMPARE(entries.at(8)->text(), QStringLiteral("Adatmentés..."));
    QCOMPARE(entries.at(9)->text(), QStringLiteral("Adatvisszatöltés..."));
    QCOMPARE(entries.at(8), form.menuEntry(QStringLiteral("mnuAdatmentes")));
    QCOMPARE(entries.at(9), form.menuEntry(QStringLiteral("mnuAdatvisszatoltes")));
    QVERIFY(entries.at(8)->isEnabled() && entries.at(9)->isEnabled());
}

void BackupWindowsTest::automaticBackupAtTheEndOnceADayNewestThirtyKept() {
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.menuEntry(QStringLiteral("mnuKilepes"))->trigger();
        QVERIFY(!form.isVisible());
    }
    // Quitting runs the automatic backup: the last modal window is the progress window, and no
    // message box appears.
    QCOMPARE(m_shown.last(), QStringLiteral("TForm35:Adatmentés..."));
    QCOMPARE(m_messages->texts(), QStringList());
    QStringList files = automaticBackups();
    QCOMPARE(files.size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^t_backup_windows-\\d{4}-\\d\\d-\\d\\d_\\d{6}"
                                               "\\.sql\\.gz$"))
                 .match(files.first())
                 .hasMatch(),
             qPrintable(files.first()));
    // Reading the file back to the end checks that it is a complete dump holding the 2 hrsz rows
    // and 1 tulaj row from init.
    backup::CheckJob check(QDir(automaticFolder()).filePath(files.first()));
    QCOMPARE(backup::runToEnd(check), backup::Job::Outcome::Done);
    QCOMPARE(check.summary().rowsOf(QStringLiteral("hrsz")), 2);
    QCOMPARE(check.summary().rowsOf(QStringLiteral("tulaj")), 1);

    // The same day: no second one, and no progress window.
    m_shown.clear();
    waitUntilTheProgramHasEnded();
    {
        TForm1 form;
        form.show();
        form.close();
    }
    // A second close on the same day opens only the loading box, with no progress window and no
    // new file.
    QCOMPARE(m_shown, QStringList{QStringLiteral("TAboutBox:Betöltés...")});
    QCOMPARE(automaticBackups(), files);

    // Thirty-five older ones, the newest two days old: a new one is made and the newest 30 stay.
    QFile::remove(QDir(automaticFolder()).filePath(files.first()));
    const QDateTime now = QDateTime::currentDateTime();
    // Creates 35 empty files dated 2 to 36 days back. Together with today's new backup that makes
    // 36 files. Keeping the newest 30 leaves today's file plus days 2 to 30 and drops days 31 to
    // 36, so the oldest file kept is the one from 30 days back.
    for (int day = 2; day < 37; ++day) {
        QFile old(QDir(automaticFolder())
                      .filePath(kDatabase + QLatin1Char('-') +
                                now.addDays(-day).toString(QStringLiteral("yyyy-MM-dd_HHmmss")) +
                                QStringLiteral(".sql.gz")));
        QVERIFY(old.open(QIODevice::WriteOnly));
    }
    waitUntilTheProgramHasEnded();
    {
        TForm1 form;
        form.show();
        form.close();
    }
    files = automaticBackups();
    QCOMPARE(files.size(), 30);
    // Only today's real dump is larger than 1000 bytes; the planted files are empty.
    QVERIFY(QFileInfo(QDir(automaticFolder()).filePath(files.last())).size() > 1000);
    QVERIFY(files.first().contains(now.addDays(-30).toString(QStringLiteral("yyyy-MM-dd"))));
}

void BackupWindowsTest::failedAutomaticBackupIsReportedOnceAndTheProgramEnds() {
    {
        TForm1 form;
        form.show();
        // A table the dump cannot find: the dump fails halfway.
        testsupport::adminExec(QStringLiteral("RENAME TABLE egyenleg TO egyenleg_el"));
        form.close();
        QVERIFY(!form.isVisible());
    }
    // The table gets its name back before anything is checked, so a failed check cannot leave the
    // next tests without it.
    testsupport::adminExec(QStringLiteral("RENAME TABLE egyenleg_el TO egyenleg"));
    QCOMPARE(m_messages->shown.size(), size_t(1));
    QVERIFY2(m_messages->texts().first().startsWith(
                 QStringLiteral("Az automatikus adatmentés nem sikerült, most nem készült "
                                "mentés.\nA mariadb-dump hibával állt le: ")),
             qPrintable(m_messages->texts().first()));
    QVERIFY(m_messages->texts().first().contains(QStringLiteral("egyenleg")));
    // The failed dump must not leave a partial file in the backup folder.
    QCOMPARE(automaticBackups(), QStringList()); // no partial file either

    // A data folder that cannot be made.
    m_messages->clear();
    // A plain file named "blocked" makes blocked/data impossible to create as a folder.
    QFile blocker(m_dir.filePath(QStringLiteral("blocked")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker.fileName() + QStringLiteral("/data")));
    waitUntilTheProgramHasEnded();
    {
        TForm1 form;
        form.show();
        form.close();
        QVERIFY(!form.isVisible());
    }
    // The real data folder is restored before anything is checked, so a failing check does not
    // carry the broken path into later tests.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("data"))));
    QCOMPARE(m_messages->texts().size(), 1);
    QVERIFY2(m_messages->texts().first().contains(QStringLiteral("mappája nem hozható létre")),
             qPrintable(m_messages->texts().first()));
}

void BackupWindowsTest::backupAndRestoreFromTheMenu() {
    const QList<QStringList> before = snapshot();
    const QString file = m_dir.filePath(QStringLiteral("kezi mentés.sql.gz"));
    QFile::remove(file);
    TForm1 form;
    form.show();

    m_nextFile = file;
    m_shown.clear();
    form.menuEntry(QStringLiteral("mnuAdatmentes"))->trigger();
    // A manual backup opens the save dialog first, then the progress window.
    QCOMPARE(m_shown, QStringList({"QFileDialog:Adatmentés...:Mentés", "TForm35:Adatmentés..."}));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("Az adatmentés elkészült:\n") + file});
    QVERIFY(QFile::exists(file));

    testsupport::adminExec(QStringLiteral(
        "UPDATE tulaj SET jNeve = 'Más' ; DELETE FROM hrsz WHERE tKod = 2; DELETE FROM kifiz;"
        "INSERT INTO berlo (bNev) VALUES ('Második')"));
    QVERIFY(snapshot() != before);

    m_messages->clear();
    m_shown.clear();
    // The scripted service answers yes to the restore question.
    m_messages->questionAnswers = {true};
    form.menuEntry(QStringLiteral("mnuAdatvisszatoltes"))->trigger();
    QCOMPARE(m_shown, QStringList({"QFileDialog:Adatvisszatöltés...:Megnyitás",
                                   "TForm35:Adatvisszatöltés...", "TForm35:Adatvisszatöltés..."}));
    QCOMPARE(m_messages->shown.size(), size_t(2));
    QCOMPARE(m_messages->shown.front().kind, windowtest::Message::Kind::Question);
    const QString question = m_messages->texts().first();
    // These counts come from the backup file, not from the current tables. The backup holds 2 hrsz
    // and 1 kifiz, while the tables now hold 1 and 0.
    QVERIFY2(question.contains(QStringLiteral("A mentésben 2 helyrajzi szám, 1 tulajdonos, 0 "
                                              "hányad és 1 kifizetés van.")),
             qPrintable(question));
    // The question opens with the date the backup was made, and here that date is today.
    QVERIFY(question.startsWith(QStringLiteral("Visszatölti a ") +
                                QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd."))));
    QVERIFY2(m_messages->texts().last().startsWith(QStringLiteral("Az adatvisszatöltés kész")),
             qPrintable(m_messages->texts().last()));
    // Every row of all eight tables is back exactly as it was before the changes.
    QCOMPARE(snapshot(), before);
    // The program's tables show the restored rows.
    QCOMPARE(Data->ZTable3->fieldByName(QStringLiteral("jNeve")).asString(),
             QStringLiteral("O'Brien \"Öreg\" Ödön"));
    QCOMPARE(Data->ZTable2->recordCount(), 2);
    // The restore leaves exactly one automatic file, whose name ends in -visszatoltes-elott.
    QCOMPARE(automaticBackups().size(), 1); // the data before the restore
    QVERIFY(automaticBackups().first().endsWith(QStringLiteral("-visszatoltes-elott.sql.gz")));
}

void BackupWindowsTest::cancelledBackupLeavesNoFile() {
    const QString folder = m_dir.filePath(QStringLiteral("megszakitott"));
    QDir().mkpath(folder);
    TForm1 form;
    m_nextFile = QDir(folder).filePath(QStringLiteral("mentes.sql.gz"));
    m_cancelAtOnce = true;
    // The file dialog takes the planned name, and the progress window is cancelled as soon as its
    // event loop starts.
    form.menuEntry(QStringLiteral("mnuAdatmentes"))->trigger();
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral(
                                      "Az adatmentés megszakítva, a mentésfájl nem készült el.")});
    // Hidden files are listed too, so no temporary file may be left behind either.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void BackupWindowsTest::refusedFileChangesNothing() {
    // The file has a backup's extension but holds a plain letter, so the restore must reject it by
    // its content.
    const QString file = m_dir.filePath(QStringLiteral("level.sql.gz"));
    QFile letter(file);
    QVERIFY(letter.open(QIODevice::WriteOnly));
    letter.write("Tisztelt Egyesület!\n");
    letter.close();
    const QList<QStringList> before = snapshot();
    TForm1 form;
    m_nextFile = file;
    form.menuEntry(QStringLiteral("mnuAdatvisszatoltes"))->trigger();
    QCOMPARE(m_messages->shown.size(), size_t(1));
    QCOMPARE(m_messages->shown.front().kind, windowtest::Message::Kind::Information);
    QVERIFY(m_messages->texts().first().contains(QStringLiteral("nem a Tavrelo adatmentése")));
    QCOMPARE(snapshot(), before);
    // The restore is refused: only an information message appears, no data changes, and no
    // automatic file is made.
    QCOMPARE(automaticBackups(), QStringList());
}

void BackupWindowsTest::escapeInTheRealQuestionBoxRestoresNothing() {
    const QString file = m_dir.filePath(QStringLiteral("esc.sql.gz"));
    QFile::remove(file);
    TForm1 form;
    m_nextFile = file;
    form.menuEntry(QStringLiteral("mnuAdatmentes"))->trigger();
    QVERIFY(QFile::exists(file));
    testsupport::adminExec(QStringLiteral("DELETE FROM hrsz"));
    const QList<QStringList> changed = snapshot();

    // The real message boxes: the operator presses Esc on the question.
    ui::setMessageService(nullptr);
    QString asked;
    QTimer poll;
    // Every 20 ms the poll looks for an active modal message box, records its text and presses Esc
    // on it.
    connect(&poll, &QTimer::timeout, this, [&asked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        asked = box->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    poll.start(20);
    // trigger() returns only when the restore has finished, so the poll is stopped after it.
    form.menuEntry(QStringLiteral("mnuAdatvisszatoltes"))->trigger();
    poll.stop();
    // The scripted service is put back, so later tests do not face real message boxes.
    m_messages = &windowtest::installScriptedMessages();
    QVERIFY2(asked.startsWith(QStringLiteral("Visszatölti a ")), qPrintable(asked));
    // Esc counts as a refusal: the rows stay as they were after the delete, and no automatic
    // backup is made.
    QCOMPARE(snapshot(), changed);
    QCOMPARE(automaticBackups(), QStringList());
}

TAVRELO_TEST_MAIN(BackupWindowsTest)
#include "test_backup_windows.moc"

/*
 * Runs the three backup flows declared in BackupActions.h. Each flow picks or derives a file,
 * wraps the work in a backup job, shows it modally through runWithProgress and turns the job's
 * outcome into one message box. The restore flow chains a connection, a file check, the operator's
 * confirmation, a safety file name from the backups folder and the restore job, and it stops at
 * the first step that does not end Done. folder.prune is called only after a job reports Done.
 */
#include "BackupActions.h"

#include "Unit35.h"

#include "Unit2.h"
#include "backup/BackupError.h"
#include "backup/BackupFolder.h"
#include "backup/BackupJob.h"
#include "backup/CheckJob.h"
#include "backup/RestoreJob.h"
#include "sql/Error.h"
#include "ui/Dialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>

namespace app {

namespace {

const QString kBackupTitle = QStringLiteral("Adatmentés...");
const QString kRestoreTitle = QStringLiteral("Adatvisszatöltés...");
const QString kFilter = QStringLiteral("Adatmentés (*.sql.gz);;Minden fájl (*)");

// Shows the job's progress window until the job ends.
backup::Job::Outcome runWithProgress(QWidget* parent, backup::Job& job, const QString& title,
                                     bool cancel) {
    TForm35 window(job, title, cancel, parent);
    ui::showModal(window);
    if (job.outcome() == backup::Job::Outcome::Running) // closed from outside: stop the work
        job.cancel();
    return job.outcome();
}

// The file dialog of the two menu entries (Qt's own, the same on every desktop).
QString chooseFile(QWidget* parent, QFileDialog::AcceptMode mode, const QString& title,
                   const QString& proposal) {
    // The label texts below are set on Qt's own dialog, which DontUseNativeDialog keeps in use on
    // every desktop.
    QFileDialog dialog(parent, title, proposal, kFilter);
    dialog.setObjectName(QStringLiteral("FileDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Hely:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Fájlnév:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Fájltípus:"));
    dialog.setLabelText(QFileDialog::Accept, mode == QFileDialog::AcceptSave
                                                 ? QStringLiteral("Mentés")
                                                 : QStringLiteral("Megnyitás"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Mégse"));
    // Saving accepts a new name, but opening accepts only a file that already exists.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
    // A name typed without a suffix gets ".sql.gz" appended, so "mentes" becomes "mentes.sql.gz".
    if (mode == QFileDialog::AcceptSave)
        dialog.setDefaultSuffix(QStringLiteral("sql.gz"));
    // An empty string means the dialog was dismissed, and every caller returns on it without doing
    // anything.
    if (ui::showModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

// Year-month-day, an underscore, then hours, minutes and seconds with no separators, so the stamp
// has no colon and can go in a file name.
QString timeStamp() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HHmmss"));
}

} // namespace

void backupOnDemand(QWidget* parent) {
    const sql::Settings settings = Data->ZCon1.settings();
    // The proposed file goes in the home folder and is named after the database, a dash, the time
    // stamp and ".sql.gz".
    const QString file = chooseFile(parent, QFileDialog::AcceptSave, kBackupTitle,
                                    QDir::home().filePath(settings.database + QLatin1Char('-') +
                                                          timeStamp() + QStringLiteral(".sql.gz")));
    if (file.isEmpty())
        return;
    backup::BackupJob job(settings, file);
    switch (runWithProgress(parent, job, kBackupTitle, true)) {
    case backup::Job::Outcome::Done:
        ui::messages().information(parent,
                                   QStringLiteral("Az adatmentés elkészült:\n%1").arg(file));
        break;
    case backup::Job::Outcome::Cancelled:
        ui::messages().information(parent, job.message());
        break;
    // Failed lands here, as does any outcome still Running after runWithProgress.
    default:
        ui::messages().information(
            parent, QStringLiteral("Az adatmentés nem sikerült.\n%1").arg(job.message()));
    }
}

void restoreOnDemand(QWidget* parent) {
    // The program's own session holds the database's instance lock while it is connected, so
    // no other instance runs on the database during the restore.
    try {
        // A failed connection stops the flow before any file is asked for, so nothing is read or
        // changed.
        Data->ZCon1.connect();
    } catch (const sql::Error& e) {
        ui::messages().information(
            parent, QStringLiteral("A visszatöltés nem indítható: %1\nAz adatok nem változtak.")
                        .arg(e.message()));
        return;
    }
    const backup::BackupFolder folder;
    const QString file =
        chooseFile(parent, QFileDialog::AcceptOpen, kRestoreTitle,
                   QDir(folder.path()).exists() ? folder.path() : QDir::homePath());
    if (file.isEmpty())
        return;

    // The check reads the chosen file before anything is changed; its summary feeds the question,
    // the restore job and the final report.
    backup::CheckJob check(file);
    const backup::Job::Outcome checked = runWithProgress(parent, check, kRestoreTitle, true);
    // A cancelled check ends silently, while any other outcome that is not Done shows the check's
    // own message.
    if (checked == backup::Job::Outcome::Cancelled)
        return;
    if (checked != backup::Job::Outcome::Done) {
        ui::messages().information(parent, check.message());
        return;
    }
    if (!ui::messages().question(parent, backup::restoreQuestion(check.summary())))
        return;

    const QString database = Data->ZCon1.settings().database;
    QString safety;
    try {
        // The safety file name is obtained before the restore starts; if it cannot be made,
        // nothing has been touched, and the message says so.
        safety = folder.newFile(database, QDateTime::currentDateTime(),
                                QStringLiteral("visszatoltes-elott"));
    } catch (const backup::BackupError& e) {
        ui::messages().information(parent, e.message() + QStringLiteral("\nAz adatok nem "
                                                                        "változtak."));
        return;
    }
    backup::RestoreJob restore(Data->ZCon1, file, check.summary(), safety);
    if (runWithProgress(parent, restore, kRestoreTitle, true) != backup::Job::Outcome::Done) {
        ui::messages().information(parent, restore.message());
        return;
    }
    // Pruning happens only after the restore reports Done.
    folder.prune(database);
    // The tables now hold the restored rows: open them anew.
    ui::guarded(parent, [] { Data->openTables(); });
    // The report names the time the restored backup was made, taken from the check summary, and
    // where the safety file went.
    ui::messages().information(
        parent, QStringLiteral("Az adatvisszatöltés kész: az adatok a %1 időpontban készült "
                               "mentés szerintiek.\nA korábbi adatok mentése:\n%2")
                    .arg(backup::madeAt(check.summary()), safety));
}

void backupAtEnd(QWidget* parent) {
    // Only after a run that reached the database.
    if (!Data || !Data->ZCon1.connected())
        return;
    const sql::Settings settings = Data->ZCon1.settings();
    const backup::BackupFolder folder;
    const QDateTime now = QDateTime::currentDateTime();
    // The folder decides whether an automatic backup is due for this database at this moment.
    if (!folder.due(settings.database, now))
        return;
    QString message;
    try {
        // Both newFile and the job can throw BackupError, and the catch below reports either one.
        backup::BackupJob job(settings, folder.newFile(settings.database, now));
        // false is passed for cancel, where both menu flows pass true.
        const backup::Job::Outcome outcome = runWithProgress(parent, job, kBackupTitle, false);
        if (outcome == backup::Job::Outcome::Done)
            folder.prune(settings.database);
        // Done and Cancelled return silently; only Failed reaches the report below.
        if (outcome != backup::Job::Outcome::Failed)
            return;
        message = job.message();
    } catch (const backup::BackupError& e) {
        message = e.message();
    }
    ui::messages().information(
        parent, QStringLiteral("Az automatikus adatmentés nem sikerült, most nem készült "
                               "mentés.\n%1")
                    .arg(message));
}

} // namespace app

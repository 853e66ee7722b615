/*
 * Builds the main window and runs the start-up sequence. Each leaf "mnu" action with a factory in
 * the windows map is wired to open that window modally, and the rest, apart from the four entries
 * with their own handlers, are disabled. The constructor then shows the loading box, opens the
 * database through startDatabase and, unless that asks the program to end, installs the
 * process-wide conventions. m_exitRequested carries a failed start to main, which checks it before
 * showing the window.
 */
#include "Unit1.h"

#include "BackupActions.h"
#include "Unit19.h"
#include "Unit3.h"
#include "Windows.h"
#include "ui_Unit1.h"

#include "Unit2.h"
#include "conv/Conventions.h"
#include "sql/Error.h"
#include "ui/Dialogs.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QFont>
#include <exception>

// Shown as a Yes/No question when the database cannot be opened; Yes ends the program, No keeps it
// running.
const QString TForm1::startupFailureText = QStringLiteral(
    "A MySQL adatbáziskezelöt nem találja.\nA program müködéséhez szükséges.\nTelepítés "
    "lépései:\n1.MySQL telepítés (Kelunor1_MySQL.exe).\n2.Haszonbérleti adatbázis létrehozása "
    "(Merovan09_Create.exe).\n3. A haszonbérleti program futtatás (Merovan09.exe).");

TForm1::TForm1(MenuWindows windows, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>()), m_windows(std::move(windows)) {
    ui->setupUi(this);
    resize(605, 186);
    // The whole menu fits the narrow window in one row.
    QFont menuFont = ui->MainMenu1->font();
    menuFont.setPointSize(8);
    ui->MainMenu1->setFont(menuFont);
    app::centreOnDesktop(this);

    // Entries whose window exists open it; the rest wait for their window.
    for (QAction* a : findChildren<QAction*>()) {
        const QString name = a->objectName();
        // Submenu actions and actions without the mnu prefix are left alone.
        if (!name.startsWith(QLatin1String("mnu")) || a->menu())
            continue;
        if (m_windows.count(name))
            connect(a, &QAction::triggered, this, [this, name] { openWindow(name); });
        else if (name != QLatin1String("mnuNevjegy") && name != QLatin1String("mnuKilepes") &&
                 name != QLatin1String("mnuAdatmentes") &&
                 name != QLatin1String("mnuAdatvisszatoltes"))
            a->setEnabled(false);
    }
    connect(ui->mnuAdatmentes, &QAction::triggered, this, &TForm1::AdatmentesClick);
    connect(ui->mnuAdatvisszatoltes, &QAction::triggered, this, &TForm1::AdatvisszatoltesClick);
    connect(ui->mnuNevjegy, &QAction::triggered, this, &TForm1::NevjegyClick);
    connect(ui->mnuKilepes, &QAction::triggered, this, &TForm1::KilepesClick);

    {
        // The box lives only in this block, so it is gone before the database is opened.
        TAboutBox box;
        ui::showModal(box);
    }
    // Only an exit request stops here and skips the conventions; a failure answered with No still
    // lets the window come up.
    if (!startDatabase() && m_exitRequested)
        return;
    conv::installProcessWide();
}

TForm1::~TForm1() {
    delete Data;
    // Data is the shared data module pointer; resetting it keeps later code from seeing a freed
    // module.
    Data = nullptr;
}

bool TForm1::startDatabase() {
    try {
        // An existing data module is reused, so a repeated call creates no second one.
        if (!Data)
            Data = new TData();
        // One program per database: the connection holds the database's lock while it lives.
        Data->ZCon1.setInstanceLock(true);
        Data->openTables();
        return true;
    } catch (const sql::Error& e) {
        // Another program holds the database lock: the message only informs, and the program
        // always ends.
        if (e.code() == sql::Connection::kInstanceLocked) {
            ui::messages().information(this, e.message());
            m_exitRequested = true;
            return false;
        }
        if (ui::messages().confirm(this, startupFailureText) == ui::Confirm::Yes)
            m_exitRequested = true;
        return false;
    } catch (const std::exception&) {
        // Errors from outside the SQL layer get the same question as other database errors.
        if (ui::messages().confirm(this, startupFailureText) == ui::Confirm::Yes)
            m_exitRequested = true;
        return false;
    }
}

QAction* TForm1::menuEntry(const QString& objectName) const {
    return findChild<QAction*>(objectName);
}

void TForm1::openWindow(const QString& entry) {
    ui::guarded(this, [&] {
        // at() cannot miss here, since only names found in the map were connected; a factory may
        // return null to open nothing.
        const std::unique_ptr<QDialog> window = m_windows.at(entry)(this);
        if (window)
            ui::showModal(*window);
    });
}

void TForm1::AdatmentesClick() {
    ui::guarded(this, [this] { app::backupOnDemand(this); });
}

void TForm1::AdatvisszatoltesClick() {
    ui::guarded(this, [this] { app::restoreOnDemand(this); });
}

void TForm1::closeEvent(QCloseEvent* event) {
    // m_ending lets the end-of-program backup run only once, and the event is accepted either way,
    // so a failed backup does not keep the window open.
    if (!m_ending) {
        m_ending = true;
        ui::guarded(this, [this] { app::backupAtEnd(this); });
    }
    event->accept();
}

void TForm1::NevjegyClick() {
    app::openModal<TForm19>(this);
}

void TForm1::KilepesClick() {
    // close() goes through closeEvent, so leaving by this entry also runs the backup.
    close();
}

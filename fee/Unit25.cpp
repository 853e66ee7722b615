/*
 * Dialog for the yearly prescription. It shows the shares with their fees from ZQ11 in DBGrid1 and
 * the prescription rows from ZQ60 in DBGrid2, and opens both when shown. Button2 takes the year of
 * Edit1 through checkedYear, copies each share's current hDij into dij as that year's rows with
 * prescribe, and reopens both lists. Button5 deletes the year's rows with revoke and reopens the
 * prescription list. prescribe and revoke are static and reach the data only through Data's slot
 * ZQ61, so they need no window.
 */
#include "Unit25.h"

#include "DbWidgets.h"
#include "EnterKey.h"
#include "FeeInput.h"
#include "Windows.h"
#include "ui_Unit25.h"

#include "Unit2.h"
#include "sql/Transaction.h"
#include "ui/Dialogs.h"

#include <QShowEvent>
#include <exception>

TForm25::TForm25(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm25>()) {
    ui->setupUi(this);
    app::fixDialog(this, 760, 524);
    // Field names must match the result columns of openShareList's SELECT exactly, including the
    // ROUND(hDij/hHa) expression, so a change to one needs the same change to the other.
    ui->DBGrid1->setDataSource(Data->DS11,
                               {{QStringLiteral("tMuvag"), QStringLiteral("Müv.ág")},
                                {QStringLiteral("hHa"), QStringLiteral("Ha.m2")},
                                {QStringLiteral("ROUND(hDij/hHa)"), QStringLiteral("Ft/Ha")},
                                {QStringLiteral("hDij"), QStringLiteral("Ft")},
                                {QStringLiteral("tHrsz"), QStringLiteral("Hrsz")},
                                {QStringLiteral("hHanyada"), QStringLiteral("Hányada")},
                                {QStringLiteral("hHanyad"), QStringLiteral("Hányad")},
                                {QStringLiteral("jNeve"), QStringLiteral("Tulajdonos"), 160},
                                {QStringLiteral("jAnyja"), QStringLiteral("Anyja neve"), 160}});
    ui->DBNavigator1->setDataSource(Data->DS11);
    // The prescription grid's titles are the field names themselves.
    std::vector<app::GridColumn> prescriptionColumns;
    for (const char* field : {"dEv", "dFt", "tHrsz", "tMuvag", "hHa", "jNeve", "jAnyja"})
        prescriptionColumns.push_back({QString::fromLatin1(field), QString::fromLatin1(field)});
    // Positions 5 and 6 are jNeve and jAnyja.
    prescriptionColumns[5].width = 160;
    prescriptionColumns[6].width = 160;
    ui->DBGrid2->setDataSource(Data->DSQ60, prescriptionColumns);
    ui->DBNavigator2->setDataSource(Data->DSQ60);
    connect(ui->Button2, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { Button2Click(); }); });
    connect(ui->Button5, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { Button5Click(); }); });
    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::reject);
    app::EnterKeyHandler::install(this);
}

TForm25::~TForm25() = default;

void TForm25::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events, such as the restore of a minimized window, do not reread the lists.
    if (!event->spontaneous())
        ui::guarded(this, [this] {
            openShareList();
            openPrescriptionList();
        });
}

void TForm25::openShareList() {
    sql::Query& q = *Data->ZQ11;
    q.close();
    q.setSql(
        {QStringLiteral(
             "SELECT jNeve, jAnyja, tHrsz, hHanyada, hHanyad, tMuvag, hHa, ROUND(hDij/hHa), hDij"),
         QStringLiteral("FROM hanyad"), QStringLiteral("JOIN hrsz ON hanyad.hHrszkod = hrsz.tkod"),
         QStringLiteral("JOIN tulaj ON hanyad.hNevkod = tulaj.jkod")});
    q.open();
}

// The prescriptions of all years (a million rows after twenty years) in the order they were
// written, read a page at a time as the grid shows them. The prescription table leads the join,
// so a page is a range of its identifiers with a few index look-ups per row.
void TForm25::openPrescriptionList() {
    sql::Query& q = *Data->ZQ60;
    q.close();
    // dij.IDd gets the plain name IDd so that pageByKey can name it.
    q.setSql({QStringLiteral("SELECT dEv, dFt, tHrsz, tMuvag, hHa, jNeve, jAnyja, dij.IDd AS IDd"),
              QStringLiteral("FROM dij"),
              QStringLiteral("STRAIGHT_JOIN hanyad ON dij.dHkod = hanyad.hKod"),
              QStringLiteral("STRAIGHT_JOIN hrsz   ON hanyad.hHrszkod = hrsz.tKod"),
              QStringLiteral("STRAIGHT_JOIN tulaj  ON hanyad.hNevkod = tulaj.jKod")});
    q.pageByKey(QStringLiteral("IDd"));
    q.open();
}

std::optional<QString> TForm25::checkedYear() {
    const std::optional<QString> year = fee::yearText(ui->Edit1->text());
    if (!year) {
        ui::messages().information(this, QStringLiteral("Hibás év!"));
        // Focus returns to Edit1 so the year can be retyped, and the empty result is passed on.
        ui->Edit1->setFocus();
    }
    return year;
}

// The year is read inside the write's transaction, which takes the prescription table's lock, so
// it cannot be prescribed twice. The rows are inserted with their year and a code below zero, then
// numbered dKod = IDd.
TForm25::Made TForm25::prescribe(const QString& year) {
    sql::Transaction transaction(Data->ZCon1, QStringLiteral("dij"));
    sql::Query& q = *Data->ZQ61;
    q.close();
    // One row is enough to show the year is taken; FOR UPDATE locks it within the transaction.
    q.setSql({QStringLiteral("SELECT IDd FROM dij"), QStringLiteral("WHERE dEv = :p1"),
              QStringLiteral("LIMIT 1 FOR UPDATE")});
    q.setParamText(QStringLiteral("p1"), year);
    q.open();
    const bool taken = !q.isEmpty();
    // q is closed before it is reused for the INSERT and the UPDATE.
    q.close();
    if (taken)
        return Made::YearTaken;

    // Makes one dij row per hanyad row with its hBerlokod, its hKod and its current hDij, so the
    // fees computed in the fee window are the ones copied.
    q.setSql({QStringLiteral("INSERT INTO dij ( dBerlokod, dHKod, dFt, dEv )"),
              QStringLiteral("SELECT     hBerlokod, hKod, hDij, :p1"),
              QStringLiteral("FROM hanyad")});
    q.setParamText(QStringLiteral("p1"), year);
    q.execSql();
    // The year condition keeps the numbering to the rows of this year.
    q.setSql({QStringLiteral("UPDATE dij"), QStringLiteral("SET dKod = IDd"),
              QStringLiteral("WHERE  dKod < 0 AND dEv = :p1")});
    q.setParamText(QStringLiteral("p1"), year);
    q.execSql();
    // Commit is reached only when the check, the insert and the numbering have all run without
    // throwing.
    transaction.commit();
    return Made::Written;
}

void TForm25::Button2Click() {
    const std::optional<QString> year = checkedYear();
    if (!year)
        return;
    try {
        // A taken year stops here with its message, and the lists are not reread.
        if (prescribe(*year) == Made::YearTaken) {
            ui::messages().information(this, QStringLiteral("Erre az évre már készült előírás!"));
            return;
        }
    } catch (const std::exception&) {
        ui::messages().information(this, QStringLiteral("Hiba: Újban, INSERT-append a dij-ban "));
    }
    // Both lists are read again so the grids show the written rows.
    openShareList();
    openPrescriptionList();
    ui::messages().information(this, QStringLiteral("Elöirás bevitel vége."));
}

void TForm25::revoke(const QString& year) {
    sql::Query& q = *Data->ZQ61;
    q.close();
    // A single statement deletes every row of the year.
    q.setSql({QStringLiteral("DELETE FROM dij"), QStringLiteral("WHERE dEv = :p1")});
    q.setParamText(QStringLiteral("p1"), year);
    q.execSql();
}

// Deletes every row of the year at once: no question before, no message after.
void TForm25::Button5Click() {
    const std::optional<QString> year = checkedYear();
    if (!year)
        return;
    revoke(*year);
    // Only dij changes, so only the prescription list is reread.
    openPrescriptionList();
}

/*
 * Runs the owner query window for one year: ZQ30 lists every owner with a fee row that year and
 * his summed area and fee, and ZQ10 lists the marked owner's shares. Edit1 shows the all-lots
 * area; Edit3/Edit4 show the marked owner's totals, which also feed report variables for
 * Lista7.frf. A RowFollower on ZQ30 keyed by jKod runs showShares on each owner change. readOwners
 * runs under its Pause and stores the year in m_year, which the share and total queries use, so a
 * change in Edit5 counts only once the list is read again.
 */
#include "Unit14.h"

#include "QueryParts.h"
#include "RowFollower.h"
#include "ui_Unit14.h"

#include "DbWidgets.h"
#include "EnterKey.h"
#include "ListBehaviours.h"
#include "Nyomtat.h"
#include "Unit2.h"
#include "Windows.h"
#include "conv/Conventions.h"
#include "ui/Dialogs.h"

#include <QShowEvent>

namespace {

// The jKod of ZQ30's current row as text; both owner queries bind it as an integer.
QString markedOwner() {
    return Data->ZQ30->currentText(QStringLiteral("jKod"));
}

} // namespace

TForm14::TForm14(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm14>()) {
    ui->setupUi(this);
    app::fixDialog(this, 694, 511);

    std::vector<app::GridColumn> owners = {
        {QStringLiteral("jNeve"), QStringLiteral("Jogosult neve"), 170},
        {QStringLiteral("nev_ossz_ha"), QStringLiteral("ha,m2"), 80, false, 4},
        {QStringLiteral("nev_ossz_Ft"), QStringLiteral("Ft"), 80, false, 0},
        {QStringLiteral("jIrszam"), QStringLiteral("Ir.szám"), 55},
        {QStringLiteral("jHelyseg"), QStringLiteral("Helység"), 100},
        {QStringLiteral("jUtca"), QStringLiteral("Utca"), 130},
        {QStringLiteral("jSzul"), QStringLiteral("Szül.év"), 55},
        {QStringLiteral("jAnyja"), QStringLiteral("Anyja"), 120}};
    // A grid field that the rows lack is a wiring fault, so every name here must stay in
    // readOwners' SELECT list.
    for (const char* field : {"tHA", "tTelepules", "hKod", "tKod", "jKod", "hHRSZkod", "hNEVkod",
                              "hBERLOkod", "tHRSZ", "hHanyada", "hHanyad"})
        owners.push_back({QLatin1String(field), QLatin1String(field)});
    ui->DBGrid1->setDataSource(Data->DSQ30, std::move(owners));
    ui->DBNavigator1->setDataSource(Data->DSQ30);
    // The grid expects nev_ha and nev_Ft from showShares; its other fields come from the SELECT *
    // there.
    ui->DBGrid2->setDataSource(Data->DSQ10, queries::yearShareColumns());
    ui->DBNavigator2->setDataSource(Data->DSQ10);
    queries::bindLotPage(this, Data->DSQ10);
    app::setComputedEdit(ui->Edit1);
    app::setComputedEdit(ui->Edit3);
    app::setComputedEdit(ui->Edit4);

    // The share page and the totals stand on the owner marked in the list, however it moved.
    m_follower = new RowFollower(
        *Data->ZQ30, QStringLiteral("jKod"), [this] { showShares(); }, this);
    // Each search reads the list through readOwners, so it also takes the year from Edit5 afresh.
    auto* search = new app::PrefixSearch(
        ui->Edit2, ui->Button1, *Data->ZQ30, [this] { readOwners(); }, QStringLiteral("jNeve"),
        QString(), nullptr);
    search->setAfterSearch([this] { m_follower->follow(); });

    connect(ui->Button5, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { Button5Click(); }); });
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    app::EnterKeyHandler::install(this);
}

TForm14::~TForm14() = default;

void TForm14::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        ui::guarded(this, [this] { openingSteps(); });
}

void TForm14::openingSteps() {
    // The list is read first, under the pause; follow() then reads the shares and totals for the
    // owner it stands on.
    readOwners();
    ui->Edit1->setText(conv::displayNumber(queries::allLotsArea(), 4));
    m_follower->follow();
}

// Areas take the product before the division, so that an owner's total is the sum of his shares'
// areas to four decimals.
void TForm14::readOwners() {
    const RowFollower::Pause pause(*m_follower);
    m_year = ui->Edit5->text();
    sql::Query& q = *Data->ZQ30;
    q.close();
    // One row per owner, and only shares joined to a dij row of that year take part. Example:
    // shares of 10 ha at 1/2 and 4 ha at 1/4 give nev_ossz_ha = ROUND(5 + 1, 4) = 6.
    q.setSql(
        {QStringLiteral("SELECT jNeve, tHRSZ, hHanyada, hHanyad,"),
         QStringLiteral("ROUND( SUM(tHA * hHanyada/hHanyad),4) AS nev_ossz_ha,   "
                        "ROUND( SUM(dFt),0) AS nev_ossz_Ft,"),
         QStringLiteral("jHelyseg,jUtca, tHA, tTelepules, hKod, tKod, jKod, hHRSZkod, "
                        "hNEVkod,  hBERLOkod, jSzul, jAnyja, jIrszam, tMuvag"),
         QStringLiteral("FROM tulaj"), QStringLiteral("JOIN hanyad ON tulaj.jkod = hanyad.hNEVkod"),
         QStringLiteral("JOIN hrsz   ON hrsz.tkod  = hanyad.hHRSZkod"),
         QStringLiteral("JOIN dij ON dij.dHkod = hanyad.hKod"), QStringLiteral("WHERE dEv = :p1"),
         QStringLiteral("GROUP BY jKod"), queries::kByOwnerName});
    q.setParamAs(QStringLiteral("p1"), sql::Kind::Text, m_year);
    q.open();
}

// The year is the owner list's: the shares and totals shown under an owner are always those of
// the year his row was read for.
void TForm14::showShares() {
    sql::Query& q = *Data->ZQ10;
    q.close();
    // GROUP BY hkod gives one row per share, and its nev_Ft is the sum of that share's fee rows in
    // the year.
    q.setSql({QStringLiteral("SELECT *,"),
              QStringLiteral("ROUND( SUM( tHA * hHanyada / hHanyad ),4) AS nev_ha,  "
                             "ROUND( SUM( dFt ),0) AS nev_Ft"),
              QStringLiteral("FROM hanyad"),
              QStringLiteral("JOIN hrsz  ON hrsz.tkod = hanyad.hHRSZkod"),
              QStringLiteral("JOIN tulaj ON tulaj.jkod = hanyad.hNEVkod"),
              QStringLiteral("JOIN dij ON dij.dHkod = hanyad.hKod"),
              QStringLiteral("WHERE (hNEVkod = :p1) AND (dEv = :p2)"),
              QStringLiteral("GROUP BY hkod"), QStringLiteral("ORDER BY jNeve, tHRSZ")});
    q.setParamAs(QStringLiteral("p1"), sql::Kind::Integer, markedOwner());
    q.setParamAs(QStringLiteral("p2"), sql::Kind::Text, m_year);
    q.open();
    // Totals are read after the list, for the same owner and year.
    f_nevosszes();
}

void TForm14::f_nevosszes() {
    // ZQ13 is shared with allLotsArea; Edit1 already holds that value, so replacing its result
    // loses nothing.
    sql::Query& q = *Data->ZQ13;
    q.close();
    q.setSql({QStringLiteral("SELECT ROUND(SUM( tHA * hHanyada / hHanyad ),4) AS nev_ossz_ha, "
                             "ROUND( SUM( dFt),0) AS nev_ossz_Ft"),
              QStringLiteral("FROM hanyad"),
              QStringLiteral("JOIN hrsz  ON hrsz.tkod = hanyad.hHRSZkod"),
              QStringLiteral("JOIN dij ON dij.dHkod = hanyad.hKod"),
              QStringLiteral("WHERE (hNEVkod = :p1) AND (dEv = :p2)")});
    q.setParamAs(QStringLiteral("p1"), sql::Kind::Integer, markedOwner());
    q.setParamAs(QStringLiteral("p2"), sql::Kind::Text, m_year);
    q.open();
    // The report variables get these numbers, while the edits get the formatted text.
    const double area = q.fieldByName(QStringLiteral("nev_ossz_ha")).asFloat();
    const double fee = q.fieldByName(QStringLiteral("nev_ossz_Ft")).asFloat();
    ui->Edit3->setText(conv::displayNumber(area, 4));
    ui->Edit4->setText(conv::displayNumber(fee, 0));
    reports::setVariable(QStringLiteral("nev_ossz_ha"), area);
    reports::setVariable(QStringLiteral("nev_ossz_Ft"), fee);
}

// The marked owner's shares of the year with his totals; the lists stand where they stood.
void TForm14::Button5Click() {
    // The Pause is taken before KeptRows, so it ends only after KeptRows has put the rows back;
    // neither the report's walk nor the restore triggers showShares.
    const RowFollower::Pause pause(*m_follower);
    const KeptRows kept{Data->ZQ30, Data->ZQ10};
    reports::showReport(QStringLiteral("Lista7.frf"), this);
}

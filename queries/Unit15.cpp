/*
 * Runs the settlement query window, which reads nothing until "Kiválaszt" (Button1). That click
 * stores the settlement from Edit2 and the year from Edit6, and reads the settlement's totals
 * through ZQ32 into Edit1/Edit5 and the report variables. It then lists in ZQ30 the settlement's
 * owners who have a fee that year. A RowFollower on ZQ30 keyed by jKod reads the marked owner's
 * shares into ZQ10 and his totals into Edit3/Edit4, always for the stored settlement and year.
 * Button5 prints for the same stored pair and puts the lists back where they stood.
 */
#include "Unit15.h"

#include "QueryParts.h"
#include "RowFollower.h"
#include "ui_Unit15.h"

#include "DbWidgets.h"
#include "EnterKey.h"
#include "Feeds.h"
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

TForm15::TForm15(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm15>()) {
    ui->setupUi(this);
    app::fixDialog(this, 688, 506);

    // Every field here is among those that Button1Click selects into ZQ30, so the grid finds them
    // all.
    ui->DBGrid1->setDataSource(
        Data->DSQ30, {{QStringLiteral("jNeve"), QStringLiteral("Jogosult neve"), 170},
                      {QStringLiteral("hHanyada"), QStringLiteral("Hányada"), 60},
                      {QStringLiteral("hHanyad"), QStringLiteral("Hányad"), 60},
                      {QStringLiteral("nev_ossz_ha"), QStringLiteral("ha,m2"), 80, false, 4},
                      {QStringLiteral("nev_ossz_Ft"), QStringLiteral("Ft"), 80, false, 0},
                      {QStringLiteral("jHelyseg"), QStringLiteral("Helység"), 100},
                      {QStringLiteral("jUtca"), QStringLiteral("Utca"), 130},
                      {QStringLiteral("jSzul"), QStringLiteral("Szül.év"), 55},
                      {QStringLiteral("jAnyja"), QStringLiteral("Anyja"), 120},
                      {QStringLiteral("jIrszam"), QStringLiteral("Ir.szám"), 55},
                      {QStringLiteral("jKod"), QStringLiteral("jKod")}});
    ui->DBNavigator1->setDataSource(Data->DSQ30);
    ui->DBGrid2->setDataSource(Data->DSQ10, queries::yearShareColumns());
    ui->DBNavigator2->setDataSource(Data->DSQ10);
    queries::bindLotPage(this, Data->DSQ10);
    for (QLineEdit* edit : {ui->Edit1, ui->Edit5, ui->Edit3, ui->Edit4})
        app::setComputedEdit(edit);

    // The share page and the owner's totals stand on the owner marked in the list, however it
    // moved.
    m_follower = new RowFollower(
        *Data->ZQ30, QStringLiteral("jKod"), [this] { showShares(); }, this);
    connect(ui->Button1, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { Button1Click(); }); });
    connect(ui->Button5, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { Button5Click(); }); });
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    app::EnterKeyHandler::install(this);
}

TForm15::~TForm15() = default;

void TForm15::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        ui::guarded(this, [this] { openingSteps(); });
}

// Nothing is read until "Kiválaszt": the owner and share lists start empty rather than showing
// what another window last read into them.
void TForm15::openingSteps() {
    // follow() does nothing while ZQ30 is closed, so no shares are read on opening.
    Data->ZQ30->close();
    Data->ZQ10->close();
}

void TForm15::Button1Click() {
    // Kept in members so every later share, total and print step uses this click's values, even
    // after the edits change.
    m_settlement = ui->Edit2->text();
    m_year = ui->Edit6->text();

    // The settlement's totals over every owner, whatever lessee code the rows carry.
    sql::Query& totals = *Data->ZQ32;
    totals.close();
    // Example: a 12 ha lot held 1/3 and 2/3 by two owners, each with a 9000 Ft fee row that year,
    // adds 4 + 8 = 12 ha and 18000 Ft.
    totals.setSql({QStringLiteral("SELECT ROUND( SUM(tHA * hHanyada/hHanyad),4) AS hely_ossz_ha,   "
                                  "ROUND( SUM( dFt),0) AS hely_ossz_Ft"),
                   QStringLiteral("FROM tulaj"),
                   QStringLiteral("JOIN hanyad ON tulaj.jkod = hanyad.hNEVkod"),
                   QStringLiteral("JOIN hrsz   ON hrsz.tkod  = hanyad.hHRSZkod"),
                   QStringLiteral("JOIN dij ON dij.dHkod = hanyad.hKod"),
                   QStringLiteral("WHERE (tTelepules = :p1) AND ( dEv = :p3 )")});
    // The year is p3 in every query of this window; the names only have to match their own SQL
    // text.
    totals.setParamAs(QStringLiteral("p1"), sql::Kind::Text, m_settlement);
    totals.setParamAs(QStringLiteral("p3"), sql::Kind::Text, m_year);
    totals.open();
    // Formatted once, so the report variables carry exactly the text the edits show.
    const QString area =
        conv::displayNumber(totals.fieldByName(QStringLiteral("hely_ossz_ha")).value(), 4);
    const QString fee =
        conv::displayNumber(totals.fieldByName(QStringLiteral("hely_ossz_Ft")).value(), 0);
    ui->Edit1->setText(area);
    ui->Edit5->setText(fee);
    reports::setVariable(QStringLiteral("v_hely_ossz_ha"), area);
    reports::setVariable(QStringLiteral("v_hely_ossz_Ft"), fee);

    {
        // The pause ends at the closing brace, before the follow() below.
        const RowFollower::Pause pause(*m_follower);
        sql::Query& owners = *Data->ZQ30;
        owners.close();
        // One row per owner; his sums cover only his shares in this settlement, and the rows come
        // in kByOwnerName order.
        owners.setSql(
            {QStringLiteral("SELECT jNeve, tHRSZ, hHanyada, hHanyad, ROUND( SUM(tHA * "
                            "hHanyada/hHanyad),4) AS nev_ossz_ha,   ROUND( SUM( dFt),0) AS "
                            "nev_ossz_Ft,"),
             QStringLiteral("jHelyseg,jUtca, tHA, tTelepules, hKod, tKod, jKod, hHRSZkod, "
                            "hNEVkod,  hBERLOkod, jSzul, jAnyja,jIrszam, dFt"),
             QStringLiteral("FROM tulaj"),
             QStringLiteral("JOIN hanyad ON tulaj.jkod = hanyad.hNEVkod"),
             QStringLiteral("JOIN hrsz   ON hrsz.tkod  = hanyad.hHRSZkod"),
             QStringLiteral("JOIN dij ON dij.dHkod = hanyad.hKod"),
             QStringLiteral("WHERE (tTelepules = :p1) AND ( dEv = :p3 )"),
             QStringLiteral("GROUP BY jKod"), queries::kByOwnerName});
        owners.setParamAs(QStringLiteral("p1"), sql::Kind::Text, m_settlement);
        owners.setParamAs(QStringLiteral("p3"), sql::Kind::Text, m_year);
        owners.open();
    }
    // Label6 names the name order, which every selection uses.
    ui->Label6->setText(QStringLiteral("A lista, \"Név\" szerint"));
    // With the pause over, this reads the shares and owner totals once, for the row the new list
    // stands on.
    m_follower->follow();
    // From here on, m_settlement and m_year hold a selection for the print to use.
    ui->Button5->setEnabled(true);
}

void TForm15::showShares() {
    sql::Query& q = *Data->ZQ10;
    q.close();
    // GROUP BY IDh gives one row per share record, and nev_Ft sums that share's fee rows of the
    // year.
    q.setSql({QStringLiteral("SELECT *,"),
              QStringLiteral("ROUND( SUM( tHA * hHanyada / hHanyad ),4) AS nev_ha, "
                             "ROUND( SUM( dFt ),0) AS nev_Ft"),
              QStringLiteral("FROM hanyad"),
              QStringLiteral("JOIN hrsz  ON hrsz.tkod = hanyad.hHRSZkod"),
              QStringLiteral("JOIN tulaj ON tulaj.jkod = hanyad.hNEVkod"),
              QStringLiteral("JOIN dij ON dij.dHkod = hanyad.hKod"),
              QStringLiteral("WHERE ( hNEVkod = :p1 ) AND ( tTelepules = :p2 ) AND ( dEv = :p3 )"),
              QStringLiteral("GROUP BY IDh"), QStringLiteral("ORDER BY tHRSZ")});
    // The owner comes from ZQ30's current row and the settlement and year from the last selection,
    // so they match the owner list.
    q.setParamAs(QStringLiteral("p1"), sql::Kind::Integer, markedOwner());
    q.setParamAs(QStringLiteral("p2"), sql::Kind::Text, m_settlement);
    q.setParamAs(QStringLiteral("p3"), sql::Kind::Text, m_year);
    q.open();
    f_nevosszes1();
}

void TForm15::f_nevosszes1() {
    // ZQ13 is also read by allLotsArea and TForm14; each of them closes it before setting its SQL.
    sql::Query& q = *Data->ZQ13;
    q.close();
    q.setSql(
        {QStringLiteral("SELECT ROUND(SUM( tHA * hHanyada / hHanyad ),4) AS nev_ossz_ha, "
                        "ROUND(SUM( dFt),0) AS nev_ossz_Ft"),
         QStringLiteral("FROM hanyad"), QStringLiteral("JOIN hrsz  ON hrsz.tkod = hanyad.hHRSZkod"),
         QStringLiteral("JOIN dij ON dij.dHkod = hanyad.hKod"),
         QStringLiteral("WHERE ( hNEVkod = :p1 ) AND ( tTelepules = :p2 ) AND ( dEv = :p3 )")});
    q.setParamAs(QStringLiteral("p1"), sql::Kind::Integer, markedOwner());
    q.setParamAs(QStringLiteral("p2"), sql::Kind::Text, m_settlement);
    q.setParamAs(QStringLiteral("p3"), sql::Kind::Text, m_year);
    q.open();
    ui->Edit3->setText(
        conv::displayNumber(q.fieldByName(QStringLiteral("nev_ossz_ha")).value(), 4));
    ui->Edit4->setText(
        conv::displayNumber(q.fieldByName(QStringLiteral("nev_ossz_Ft")).value(), 0));
}

// The detailed list (owners with their shares) or the summary, for the settlement and year
// the lists show; the lists stand where they stood.
void TForm15::Button5Click() {
    // The variables come from the stored selection, not from the edits, so they describe the lists
    // on screen.
    reports::setVariable(QStringLiteral("v_Telepules"), m_settlement);
    reports::setVariable(QStringLiteral("v_ev"), m_year);
    reports::setSettlementDetail(m_settlement, m_year);
    // The Pause is taken before KeptRows, so the rows are put back while following is still
    // paused; neither the report's walk nor the restore reads the shares again.
    const RowFollower::Pause pause(*m_follower);
    const KeptRows kept{Data->ZQ30, Data->ZQ10};
    // A checked CheckBox1 prints Lista8.frf; an unchecked one prints Lista9.frf.
    reports::showReport(ui->CheckBox1->isChecked() ? QStringLiteral("Lista8.frf")
                                                   : QStringLiteral("Lista9.frf"),
                        this);
}

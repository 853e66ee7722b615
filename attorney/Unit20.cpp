/*
 * Shows one agent's principals. The agent is g_agent_key, set before the window opens. His details
 * come from the agents list source, and the grid lists his power-of-attorney rows. Opening the
 * window, adding a principal, deleting a row and printing all re-read the rows through
 * openPrincipals and recompute the total through totalArea. Both use the kAgentRows joins and
 * filter, so the grid and the total cover the same rows. Closing the window in any way first hands
 * the rows that have no agent to this agent.
 */
#include "Unit20.h"

#include "DbWidgets.h"
#include "Handover.h"
#include "ListBehaviours.h"
#include "Unit23.h"
#include "Windows.h"
#include "ui_Unit20.h"

#include "Nyomtat.h"
#include "Unit2.h"
#include "conv/Conventions.h"
#include "ui/Dialogs.h"
#include "ui/Wiring.h"

#include <QShowEvent>

namespace {

const QString kByName = QStringLiteral("ORDER BY jNeve");

// The FROM, JOIN and WHERE lines of the agent's rows: a row whose principal, lot or share no
// longer exists is left out. The share area is the lot's area times the fraction, the product
// taken before the division.
const QStringList kAgentRows = {QStringLiteral("JOIN tulaj ON tulaj.jkod     = meghatalm.mMzoKod"),
                                QStringLiteral("JOIN hrsz  ON hrsz.tkod      = meghatalm.mHRSZkod"),
                                QStringLiteral("JOIN hanyad ON  hanyad.hKod  = meghatalm.mHkod"),
                                QStringLiteral("WHERE mMzottKod = :p1")};

} // namespace

TForm20::TForm20(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm20>()) {
    ui->setupUi(this);
    app::fixDialog(this, 692, 473);

    // The agent: the agents list stands on him while this window is open.
    const QString agentFields[] = {QStringLiteral("jNeve"),    QStringLiteral("jSzul"),
                                   QStringLiteral("jAdoazon"), QStringLiteral("jAnyja"),
                                   QStringLiteral("jIrszam"),  QStringLiteral("jHelyseg"),
                                   QStringLiteral("jUtca"),    QStringLiteral("jMegjegyzes"),
                                   QStringLiteral("IDj"),      QStringLiteral("jKod")};
    // n runs across both loops. The agent's ten fields fill DBText1 to DBText10 and the
    // principal's fill DBText11 to DBText20, so the designer names must follow this order.
    int n = 0;
    for (const QString& field : agentFields)
        ui::child<app::DbText>(this, QStringLiteral("DBText%1").arg(++n))
            ->setField(Data->DSQ50, field);
    // The highlighted row's principal.
    const QString principalFields[] = {QStringLiteral("jNeve"),    QStringLiteral("jSzul"),
                                       QStringLiteral("jAnyja"),   QStringLiteral("jIrszam"),
                                       QStringLiteral("jHelyseg"), QStringLiteral("jUtca"),
                                       QStringLiteral("jAdoazon"), QStringLiteral("jMegjegyzes"),
                                       QStringLiteral("IDj"),      QStringLiteral("jKod")};
    for (const QString& field : principalFields)
        ui::child<app::DbText>(this, QStringLiteral("DBText%1").arg(++n))
            ->setField(Data->DS51, field);

    // Grid column order: these six first, then the remaining fields under their own names, with
    // mJel last, titled Kevés.
    std::vector<app::GridColumn> columns = {
        {QStringLiteral("tHRSZ"), QStringLiteral("HRSZ")},
        {QStringLiteral("tHA"), QStringLiteral("HA")},
        {QStringLiteral("hHanyada"), QStringLiteral("Hányada"), 60},
        {QStringLiteral("hHanyad"), QStringLiteral("Hányad"), 60},
        {QStringLiteral("sor_ha"), QStringLiteral("Sor_Ha")},
        {QStringLiteral("jNeve"), QStringLiteral("Neve"), 160}};
    for (const char* field :
         {"jSzul", "jAnyja", "jIrszam", "jHelyseg", "jUtca", "tTelepules", "tHanyad"})
        columns.push_back({QLatin1String(field), QLatin1String(field)});
    columns.push_back({QStringLiteral("tAK"), QStringLiteral("AK")});
    for (const char* field : {"IDm", "mMkod", "mMzottKod", "mMzoKod", "mHrszKod", "mBerloKod",
                              "tFekves", "IDj", "jKod", "jBERLOKod", "jAdoazon", "jMegjegyzes",
                              "IDt", "tKod", "tBERLOKod", "tMegjegyzes", "mHKod"})
        columns.push_back({QLatin1String(field), QLatin1String(field)});
    columns.push_back({QStringLiteral("mJel"), QStringLiteral("Kevés")});
    ui->DBGrid1->setDataSource(Data->DS51, std::move(columns));
    ui->DBNavigator2->setDataSource(Data->DS51);

    // Each sort re-reads the rows with its ORDER BY line through openPrincipals and shows its
    // caption in Label1.
    m_sort = std::make_unique<app::ColumnSort>(
        [this](const QString& orderBy) { openPrincipals(orderBy); },
        std::vector<app::SortColumn>{
            {QStringLiteral("HRSZ"), QStringLiteral("ORDER BY tHrsz"),
             QStringLiteral("A lista, \"Hrsz\" szerint   (Klikk a Név, Helységnév)")},
            {QStringLiteral("Neve"), kByName,
             QStringLiteral("A lista, \"Név\" szerint   (Klikk a Hrsz, Helységnév)")},
            {QStringLiteral("jHelyseg"), QStringLiteral("ORDER BY jHelyseg"),
             QStringLiteral("A lista, \"Helységnév\" szerint   (Klikk a Hrsz, Név)")}},
        ui->Label1);
    connect(ui->DBGrid1, &app::DbGrid::titleClicked, this,
            [this](const QString& title) { ui::guarded(this, [&] { DBGrid1TitleClick(title); }); });

    // The member pointer lets one helper wire every button so that its handler runs under
    // ui::guarded.
    const auto onClick = [this](QPushButton* button, void (TForm20::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { ui::guarded(this, [&] { (this->*handler)(); }); });
    };
    onClick(ui->Button1, &TForm20::Button1Click);
    onClick(ui->Button8, &TForm20::Button8Click);
    onClick(ui->Button5, &TForm20::Button5Click);
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
}

TForm20::~TForm20() = default;

void TForm20::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        ui::guarded(this, [this] { openingSteps(); });
}

void TForm20::done(int result) {
    // The window closes even when the assignment fails: the rows wait for the next one.
    ui::guarded(this, [this] { assignRowsWithoutAgent(); });
    QDialog::done(result);
}

void TForm20::openPrincipals(const QString& orderBy) {
    sql::Query& q = *Data->ZQ51;
    q.close();
    q.clearSql();
    // Example: tHA 2.5 with fraction 1 of 4 gives 2.5 * 1 / 4 = 0.625 in sor_ha.
    q.addSql(QStringLiteral("SELECT *, ( tHA * hHanyada / hHanyad ) AS sor_ha FROM meghatalm"));
    for (const QString& line : kAgentRows)
        q.addSql(line);
    q.addSql(orderBy);
    // The agent key string is bound as an integer parameter.
    q.setParamAs(QStringLiteral("p1"), sql::Kind::Integer, g_agent_key);
    q.open();
}

double TForm20::totalArea() {
    sql::Query& q = *Data->ZQ13;
    q.close();
    q.clearSql();
    // Sums the same expression as sor_ha over the same rows, so the total matches the grid's
    // column.
    q.addSql(QStringLiteral("SELECT SUM( tHA * hHanyada / hHanyad ) AS sum_ha"));
    q.addSql(QStringLiteral("FROM meghatalm"));
    for (const QString& line : kAgentRows)
        q.addSql(line);
    q.setParamAs(QStringLiteral("p1"), sql::Kind::Integer, g_agent_key);
    q.open();
    return q.fieldByName(QStringLiteral("sum_ha")).asFloat();
}

void TForm20::showTotal() {
    // The total is displayed with four decimals in the display convention.
    ui->Edit3->setText(conv::displayNumber(totalArea(), 4));
}

void TForm20::openingSteps() {
    openPrincipals(kByName);
    showTotal();
}

void TForm20::assignRowsWithoutAgent() {
    // A blank key would give the rows to no agent, so nothing is updated.
    if (g_agent_key.trimmed().isEmpty())
        return; // no agent to give them to
    sql::Query& q = *Data->ZQ52;
    q.close();
    q.setSql({QStringLiteral("UPDATE meghatalm"), QStringLiteral("SET mMzottKod = :p1"),
              QStringLiteral("WHERE mMzottKod < \"0\"")});
    q.setParamAs(QStringLiteral("p1"), sql::Kind::Integer, g_agent_key);
    q.execSql();
}

void TForm20::DBGrid1TitleClick(const QString& title) {
    m_sort->sortBy(title);
}

void TForm20::Button1Click() {
    // When the new-principal window closes, the rows are re-read by name and the total recomputed,
    // so the new rows appear.
    app::openModal<TForm23>(this);
    openingSteps();
}

// Only that one share row goes; the principal's other shares stay with the agent.
void TForm20::Button8Click() {
    sql::Query& q = *Data->ZQ52;
    q.close();
    q.setSql({QStringLiteral("DELETE FROM meghatalm"), QStringLiteral("WHERE IDm = :p1")});
    // The row deleted is the one highlighted in the grid, by its IDm.
    q.setParamAs(QStringLiteral("p1"), sql::Kind::Integer,
                 Data->ZQ51->fieldByName(QStringLiteral("IDm")).asString());
    q.execSql();
    // After the delete the rows are re-read in their current order and the total is recomputed.
    Data->ZQ51->refresh();
    showTotal();
}

// The agent with every principal, share and area, by principal name and lot number; landscape.
void TForm20::Button5Click() {
    // Rows still without an agent are assigned first, so the printed list and total include them.
    // The total goes to the report variable m_ossz_ha, then the rows are reordered for the report.
    // The opening steps afterwards restore the name order for the window.
    assignRowsWithoutAgent();
    reports::setVariable(QStringLiteral("m_ossz_ha"), totalArea());
    openPrincipals(QStringLiteral("ORDER BY jNeve, tHrsz"));
    reports::setLandscape();
    reports::showReport(QStringLiteral("Lista10.frf"), this);
    openingSteps();
}

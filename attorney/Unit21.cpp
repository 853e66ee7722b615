/*
 * The agents list. ZQ50 holds one row per distinct agent code in meghatalm that matches an owner;
 * it is shown with the owner's details, searchable by name prefix and sortable by code, name or
 * place. Kiválaszt sets g_agent_key and opens that agent's principals. Új picks a new agent in
 * TForm22, which sets g_agent_key itself. After either, the list is re-read by name and positioned
 * on g_agent_key.
 */
#include "Unit21.h"

#include "DbWidgets.h"
#include "Handover.h"
#include "ListBehaviours.h"
#include "OwnerColumns.h"
#include "Unit20.h"
#include "Unit22.h"
#include "Windows.h"
#include "ui_Unit21.h"

#include "Unit2.h"
#include "ui/Dialogs.h"
#include "ui/Wiring.h"

#include <QShowEvent>

namespace {

// One row per agent code that names an owner, with all fields of that owner. The codes are
// gathered first (from the agent index alone), so only the agents are joined and sorted, not
// every power of attorney.
QStringList agentsStatement(const QString& orderBy) {
    // The inner GROUP BY gives each agent code once, and the outer one keeps a single row per code
    // even if the join matches several owner rows.
    return {QStringLiteral("SELECT * FROM ( SELECT mMzottKod FROM meghatalm GROUP BY mMzottKod ) "
                           "agents"),
            QStringLiteral("JOIN tulaj ON tulaj.jkod = agents.mMzottKod"),
            QStringLiteral("GROUP BY agents.mMzottKod"), orderBy};
}

const QString kByName = QStringLiteral("ORDER BY jNeve");

} // namespace

TForm21::TForm21(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm21>()) {
    ui->setupUi(this);
    app::fixDialog(this, 651, 412);

    ui->DBGrid1->setDataSource(Data->DSQ50, app::ownerColumns());
    ui->DBNavigator1->setDataSource(Data->DSQ50);
    app::bindOwnerDetails(this, Data->DSQ50);

    // The search uses the agents statement by name, so its results have the same columns as the
    // list.
    new app::PrefixSearch(ui->Edit1, ui->Button6, *Data->ZQ50,
                          {agentsStatement(kByName), QStringLiteral("jNeve"),
                           QStringLiteral("A lista, \"Név\" szerint")},
                          ui->Label18);
    m_sort = std::make_unique<app::ColumnSort>(
        [this](const QString& orderBy) { openAgents(orderBy); },
        std::vector<app::SortColumn>{
            {QStringLiteral("Kód"), QStringLiteral("ORDER BY jKod"),
             QStringLiteral("A lista, \"Kód\" szerint (Klikk a Helységnév, Név)")},
            {QStringLiteral("Neve"), kByName,
             QStringLiteral("A lista, \"Név\" szerint (Klikk a Helységnév, Kód)")},
            {QStringLiteral("Helységnév"), QStringLiteral("ORDER BY jHelyseg"),
             QStringLiteral("A lista, \"Helységnév\" szerint (Klikk a Név, Kód)")}},
        ui->Label18);
    connect(ui->DBGrid1, &app::DbGrid::titleClicked, this,
            [this](const QString& title) { ui::guarded(this, [&] { DBGrid1TitleClick(title); }); });

    const auto onClick = [this](QPushButton* button, void (TForm21::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { ui::guarded(this, [&] { (this->*handler)(); }); });
    };
    onClick(ui->Button1, &TForm21::Button1Click);
    onClick(ui->Button2, &TForm21::Button2Click);
    onClick(ui->Button4, &TForm21::Button4Click);
    connect(ui->Button5, &QPushButton::clicked, this, &QDialog::reject);
}

TForm21::~TForm21() = default;

void TForm21::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        ui::guarded(this, [this] { openingSteps(); });
}

void TForm21::openAgents(const QString& orderBy) {
    app::reopen(*Data->ZQ50, agentsStatement(orderBy));
}

void TForm21::openingSteps() {
    openAgents(kByName);
    // This runs after each child window too, so the agent just worked on stays highlighted.
    app::positionByCode(*Data->ZQ50, QStringLiteral("mMzottKod"), g_agent_key);
}

void TForm21::DBGrid1TitleClick(const QString& title) {
    m_sort->sortBy(title);
}

void TForm21::Button1Click() {
    // The key is read from the highlighted row before opening, because TForm20 works from
    // g_agent_key; TForm20 skips its close-time assignment when the key is blank.
    g_agent_key = Data->ZQ50->fieldByName(QStringLiteral("mMzottKod")).asString();
    app::openModal<TForm20>(this);
    openingSteps();
}

void TForm21::Button2Click() {
    app::openModal<TForm22>(this);
    openingSteps();
}

// Every power of the agent goes, his own shares included; his owner record stays.
void TForm21::Button4Click() {
    sql::Query& q = *Data->ZQ52;
    q.close();
    q.setSql({QStringLiteral("DELETE FROM meghatalm"), QStringLiteral("WHERE mMzottKod = :p1")});
    // jKod of the highlighted row equals its mMzottKod through the join; after the delete the
    // agent drops out of the re-read list.
    q.setParamAs(QStringLiteral("p1"), sql::Kind::Integer,
                 Data->ZQ50->fieldByName(QStringLiteral("jKod")).asString());
    q.execSql();
    Data->ZQ50->refresh();
}

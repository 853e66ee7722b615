/*
 * The new-agent picker: an OwnerPicker over the owners query ZQ30. Its Kiválaszt enters the
 * highlighted owner's shares as his own powers of attorney, makes him the current agent and
 * closes. The list can be re-sorted by code, name or place by rewriting ZQ30 from tulaj, and the
 * Enter key is handled by EnterKeyHandler.
 */
#include "Unit22.h"

#include "DbWidgets.h"
#include "EnterKey.h"
#include "Handover.h"
#include "ListBehaviours.h"
#include "ui_Unit22.h"

#include "Unit2.h"
#include "ui/Dialogs.h"

TForm22::TForm22(QWidget* parent) : OwnerPicker(parent), ui(std::make_unique<Ui::TForm22>()) {
    ui->setupUi(this);
    setupPicker(*Data->ZQ30, *Data->DSQ30, 651, 412);
    m_sort = std::make_unique<app::ColumnSort>(
        *Data->ZQ30, QStringLiteral("FROM tulaj"),
        std::vector<app::SortColumn>{{QStringLiteral("Kód"), QStringLiteral("ORDER BY jkod"),
                                      QStringLiteral("A lista, \"Kód\" szerint")},
                                     {QStringLiteral("Neve"), QStringLiteral("ORDER BY jNeve"),
                                      QStringLiteral("A lista, \"Név\" szerint")},
                                     {QStringLiteral("Helységnév"),
                                      QStringLiteral("ORDER BY jHelyseg"),
                                      QStringLiteral("A lista, \"Település\" szerint")}},
        ui->Label18);
    connect(ui->DBGrid1, &app::DbGrid::titleClicked, this,
            [this](const QString& title) { ui::guarded(this, [&] { DBGrid1TitleClick(title); }); });
    app::EnterKeyHandler::install(this);
    // g_list_order gets the caption of the name order the list opens in.
    g_list_order = QStringLiteral("A lista, \"Név\" szerint");
}

TForm22::~TForm22() = default;

void TForm22::DBGrid1TitleClick(const QString& title) {
    m_sort->sortBy(title);
}

// The owner's shares become his powers, with himself as principal; shares he already holds as an
// agent are not entered again.
void TForm22::Button1Click() {
    const QString owner = highlightedOwner();
    writeRows(owner, [&owner] {
        sql::Query& q = *Data->ZQ52;
        q.close();
        // Each of the owner's shares becomes one row with him as both principal and agent. NOT
        // EXISTS skips shares he already holds as agent, so picking him again adds nothing, and
        // writeRows then reports him as already listed.
        q.setSql({QStringLiteral("INSERT INTO meghatalm ( mMzoKod, mMzottKod, mHrszKod, mBerlokod, "
                                 "mHkod)"),
                  QStringLiteral("SELECT           hNevKod,   hNevKod, hHrszKod, hBerloKod,  hKod"),
                  QStringLiteral("FROM hanyad"), QStringLiteral("WHERE hNevKod = :p1"),
                  QStringLiteral("  AND NOT EXISTS ( SELECT 1 FROM meghatalm held"),
                  QStringLiteral("    WHERE held.mMzottKod = hanyad.hNevKod AND held.mHkod = "
                                 "hanyad.hKod )")});
        q.setParamAs(QStringLiteral("p1"), sql::Kind::Integer, owner);
        q.execSql();
        return q.rowsAffected();
    });
    // g_agent_key is set whatever writeRows returned, so the agents list comes back positioned on
    // this owner.
    g_agent_key = owner;
    close();
}

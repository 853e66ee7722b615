#include "Unit23.h"

#include "Handover.h"
#include "ui_Unit23.h"

#include "Unit2.h"
#include "ui/Dialogs.h"

TForm23::TForm23(QWidget* parent) : OwnerPicker(parent), ui(std::make_unique<Ui::TForm23>()) {
    ui->setupUi(this);
    setupPicker(*Data->ZQ31, *Data->DS31, 649, 411);
}

TForm23::~TForm23() = default;

// The rows are entered without an agent and then given the current agent, together with any
// older row left without one. Shares the agent already holds, or that such a row already names,
// are not entered again.
void TForm23::Button1Click() {
    if (g_agent_key.trimmed().isEmpty()) {
        ui::messages().information(this, QStringLiteral("Nincs kiválasztott meghatalmazott!"));
        close();
        return;
    }
    const QString owner = highlightedOwner();
    writeRows(owner, [&owner] {
        sql::Query& q = *Data->ZQ52;
        q.close();
        q.setSql({QStringLiteral("INSERT INTO meghatalm ( mMzoKod, mHrszKod, mBerlokod, mHkod)"),
                  QStringLiteral("SELECT           hNevKod, hHrszKod, hBerloKod,  Hkod"),
                  QStringLiteral("FROM hanyad"), QStringLiteral("WHERE hNevKod = :p1"),
                  QStringLiteral("  AND NOT EXISTS ( SELECT 1 FROM meghatalm held"),
                  QStringLiteral("    WHERE ( held.mMzottKod = :p2 OR held.mMzottKod < \"0\" )"),
                  QStringLiteral("      AND held.mHkod = hanyad.hKod )")});
        q.setParamAs(QStringLiteral("p1"), sql::Kind::Integer, owner);
        q.setParamAs(QStringLiteral("p2"), sql::Kind::Integer, g_agent_key);
        q.execSql();
        const quint64 added = q.rowsAffected();

        q.close();
        q.setSql({QStringLiteral("UPDATE meghatalm"), QStringLiteral("SET mMzottKod = :p1"),
                  QStringLiteral("WHERE mMzottKod < \"0\"")});
        q.setParamAs(QStringLiteral("p1"), sql::Kind::Integer, g_agent_key);
        q.execSql();
        return added + q.rowsAffected();
    });
    close();
}

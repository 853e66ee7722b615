/*
 * Supplies the pieces that the lot, owner and settlement windows share, working on the global Data
 * slots or on a form passed in. allLotsArea reuses ZQ13, so whatever another caller last read
 * there is replaced. The column list and the lot page binding name fields that the callers' share
 * queries must select into ZQ10.
 */
#include "QueryParts.h"

#include "Unit2.h"
#include "ui/Wiring.h"

namespace queries {

QVariant allLotsArea() {
    sql::Query& q = *Data->ZQ13;
    // ZQ13 is shared, so it is closed before its SQL is replaced.
    q.close();
    q.setSql({QStringLiteral("SELECT SUM( tHA ) AS sum_ha"), QStringLiteral("FROM hrsz")});
    q.open();
    // SQL SUM over an empty table yields NULL, so the returned QVariant is null rather than zero.
    return q.fieldByName(QStringLiteral("sum_ha")).value();
}

const QString kByOwnerName = QStringLiteral("ORDER BY jNeve, jNeve COLLATE utf8mb4_bin, jKod");

std::vector<app::GridColumn> yearShareColumns() {
    // The 4 and 0 after nev_ha and nev_Ft match the ROUND precisions of the share queries that
    // compute those fields.
    std::vector<app::GridColumn> columns = {
        {QStringLiteral("tHRSZ"), QStringLiteral("HRSZ"), 70},
        {QStringLiteral("tHA"), QStringLiteral("HA"), 70},
        {QStringLiteral("hHanyada"), QStringLiteral("Hányada"), 60},
        {QStringLiteral("hHanyad"), QStringLiteral("Hányad"), 60},
        {QStringLiteral("nev_ha"), QStringLiteral("ha,m2"), 80, false, 4},
        {QStringLiteral("nev_Ft"), QStringLiteral("Ft"), 80, false, 0},
        {QStringLiteral("tTelepules"), QStringLiteral("Település"), 100},
        {QStringLiteral("hBhat"), QStringLiteral("Bejegyzö.hat."), 100},
        {QStringLiteral("hJogcim"), QStringLiteral("Jogcim")},
        {QStringLiteral("hJogallas"), QStringLiteral("Jogállás")},
        {QStringLiteral("tFekves"), QStringLiteral("Fekvés")},
        {QStringLiteral("jNeve"), QStringLiteral("Neve"), 160},
        {QStringLiteral("jSzul"), QStringLiteral("Szül.év"), 55},
        {QStringLiteral("jAnyja"), QStringLiteral("Anyja"), 120},
        {QStringLiteral("jIrszam"), QStringLiteral("Irszám"), 55},
        {QStringLiteral("jHelyseg"), QStringLiteral("Helység"), 100},
        {QStringLiteral("jUtca"), QStringLiteral("Utca"), 130},
        {QStringLiteral("jAdoazon"), QStringLiteral("Adoazon")}};
    // The remaining fields get their own name as caption and no width.
    for (const char* field : {"IDh", "hKod", "hBERLOkod", "hHRSZkod", "hNEVkod", "hHa", "hAk",
                              "hDij", "hMegjegyzes", "IDt", "tKod", "tBERLOKod", "tAK", "tHanyad",
                              "tMegjegyzes", "IDj", "jKod", "jBERLOKod", "jMegjegyzes"})
        columns.push_back({QLatin1String(field), QLatin1String(field)});
    return columns;
}

void bindLotPage(QWidget* form, sql::DataSource* source) {
    const QString lotFields[] = {QStringLiteral("tHRSZ"),     QStringLiteral("IDt"),
                                 QStringLiteral("tKod"),      QStringLiteral("tTelepules"),
                                 QStringLiteral("tFekves"),   QStringLiteral("tHA"),
                                 QStringLiteral("tAK"),       QStringLiteral("tHanyad"),
                                 QStringLiteral("tBERLOKod"), QStringLiteral("tMegjegyzes")};
    // n counts with the array, so DBText1 gets tHRSZ and DBText10 gets tMegjegyzes. A missing
    // control throws WiringError and leaves the controls before it bound.
    int n = 0;
    for (const QString& field : lotFields)
        ui::child<app::DbText>(form, QStringLiteral("DBText%1").arg(++n))->setField(source, field);
}

} // namespace queries

/*
 * Keeps one definition of the owner list's grid columns and detail fields, so every window listing
 * owners shows them alike. bindOwnerDetails wires the form's numbered labels to those fields in
 * order.
 */
#include "OwnerColumns.h"

#include "ui/Wiring.h"

namespace app {

std::vector<GridColumn> ownerColumns() {
    // Columns given no width use the grid's default; each title here replaces the field name in
    // the header.
    return {{QStringLiteral("jKod"), QStringLiteral("Kód"), 50},
            {QStringLiteral("jNeve"), QStringLiteral("Neve"), 160},
            {QStringLiteral("jSzul"), QStringLiteral("Szül. év"), 60},
            {QStringLiteral("jAnyja"), QStringLiteral("Anyja"), 120},
            {QStringLiteral("jIrszam"), QStringLiteral("Irányitószám")},
            {QStringLiteral("jHelyseg"), QStringLiteral("Helységnév")},
            {QStringLiteral("jUtca"), QStringLiteral("Utca"), 130},
            {QStringLiteral("jAdoazon"), QStringLiteral("Adóazonositó")},
            {QStringLiteral("IDj"), QStringLiteral("ID")},
            {QStringLiteral("jMegjegyzes"), QStringLiteral("Megjegyzes")}};
}

std::vector<QString> ownerDetailFields() {
    return {QStringLiteral("IDj"),        QStringLiteral("jKod"),     QStringLiteral("jNeve"),
            QStringLiteral("jSzul"),      QStringLiteral("jAdoazon"), QStringLiteral("jAnyja"),
            QStringLiteral("jIrszam"),    QStringLiteral("jHelyseg"), QStringLiteral("jUtca"),
            QStringLiteral("jMegjegyzes")};
}

void bindOwnerDetails(QWidget* form, sql::DataSource* source) {
    // Pre-incremented, so numbering starts at DBText1; jAdoazon, the fifth field, lands on
    // DBText5, and the ten fields fill DBText1 to DBText10.
    int n = 0;
    for (const QString& field : ownerDetailFields())
        ui::child<DbText>(form, QStringLiteral("DBText%1").arg(++n))->setField(source, field);
}

} // namespace app

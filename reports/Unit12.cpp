#include "Unit12.h"

#include "Nyomtat.h"
#include "Unit2.h"
#include "ui_Unit12.h"

#include "Windows.h"
#include "ui/Dialogs.h"

namespace {

// The shares with a fee row of the year :p1, each with its lot and owner. A share area takes the
// product before the division, so that the totals are the sums of the shares' areas.
const QString kFrom = QStringLiteral("FROM hanyad");
const QStringList kJoinsAndYear = {QStringLiteral("JOIN hrsz  ON hrsz.tkod = hanyad.hHRSZkod"),
                                   QStringLiteral("JOIN tulaj ON tulaj.jkod = hanyad.hNEVkod"),
                                   QStringLiteral("JOIN dij ON dij.dHkod = hanyad.hKod"),
                                   QStringLiteral("WHERE dEv = :p1")};

void openFeesOfYear(sql::Query& q, const QStringList& select, const QStringList& after,
                    const QString& year) {
    q.close();
    q.clearSql();
    for (const QStringList& lines : {select, QStringList{kFrom}, kJoinsAndYear, after})
        for (const QString& line : lines)
            q.addSql(line);
    q.setParamAs(QStringLiteral("p1"), sql::Kind::Text, year);
    q.open();
}

} // namespace

TForm12::TForm12(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm12>()) {
    ui->setupUi(this);
    app::fixDialog(this, 243, 118);
    connect(ui->Button2, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { Button2Click(); }); });
    connect(ui->Button3, &QPushButton::clicked, this, &QDialog::reject);
}

TForm12::~TForm12() = default;

// The totals over every share with a fee row of the year, whatever lessee code it carries; then
// one row per owner by name. The sums are not rounded here: the list rounds them for print.
void TForm12::Button2Click() {
    const QString year = ui->Edit1->text();
    sql::Query& q = *Data->ZQ13;
    openFeesOfYear(q,
                   {QStringLiteral("SELECT"),
                    QStringLiteral("SUM(tHA * hHanyada / hHanyad) AS nev_ossz_ha, SUM(dFt) AS "
                                   "nev_ossz_Ft")},
                   {}, year);
    reports::setVariable(QStringLiteral("nev_ossz_ha"),
                         q.fieldByName(QStringLiteral("nev_ossz_ha")).asFloat());
    reports::setVariable(QStringLiteral("nev_ossz_Ft"),
                         q.fieldByName(QStringLiteral("nev_ossz_Ft")).asFloat());
    reports::setVariable(QStringLiteral("kelt"), year);

    openFeesOfYear(q,
                   {QStringLiteral("SELECT hKod, tKod, jKod, hHRSZkod, hNEVkod, hHanyada, hHanyad, "
                                   "hBERLOkod, tHRSZ, tTelepules, tHA, jKod, jNeve, jSzul, "
                                   "jAnyja,jIrszam,jHelyseg,jUtca, dFt,"),
                    QStringLiteral("SUM(tHA * hHanyada / hHanyad) AS nev_ha, SUM( dFt) AS nev_Ft")},
                   {QStringLiteral("GROUP BY hNEVkod"),
                    QStringLiteral("ORDER BY jNeve, jNeve COLLATE utf8mb4_bin, jKod")},
                   year);
    reports::showReport(QStringLiteral("Lista6.frf"), this);
}

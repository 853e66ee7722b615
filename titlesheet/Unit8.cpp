/*
 * The title sheet dialog shows the current lot of ZQ20 in DBText1 to DBText9, its shares from ZQ10
 * in a grid with an owner page, and two totals: the summed share area in Edit3 and the exact sum
 * of the share fractions in Edit4. Opening the window reopens the lot list and the share list,
 * then computes the totals. The handlers that change the lot or its shares end by recomputing the
 * totals with f_reszosszes. ZQ13 is a scratch query shared by lotArea, showFractionSum and the
 * delete, and each closes it and sets new SQL before use. The static helpers need no TForm8
 * instance.
 */
#include "Unit8.h"

#include "FractionSum.h"
#include "Unit9.h"
#include "ui_Unit8.h"

#include "DbWidgets.h"
#include "EnterKey.h"
#include "Handover.h"
#include "ListBehaviours.h"
#include "Nyomtat.h"
#include "Unit2.h"
#include "Unit4.h"
#include "Windows.h"
#include "conv/Conventions.h"
#include "ui/Dialogs.h"
#include "ui/Wiring.h"

#include <QPushButton>
#include <QShowEvent>
#include <exception>

namespace {

// The code of the title sheet's lot: tKod of the current row of ZQ20; empty when there is none.
QString lotCode() {
    const sql::Query& lots = *Data->ZQ20;
    // With no current lot the code is empty, and no field is read.
    return lots.currentRow() >= 0 ? lots.fieldByName(QStringLiteral("tKod")).asString() : QString();
}

bool hasCurrentRow(const sql::Dataset& rows) {
    return rows.currentRow() >= 0 && !rows.isEmpty();
}

} // namespace

TForm8::TForm8(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm8>()) {
    ui->setupUi(this);
    app::fixDialog(this, 688, 482);

    const QString lotFields[] = {
        QStringLiteral("tHRSZ"),      QStringLiteral("IDt"),     QStringLiteral("tKod"),
        QStringLiteral("tTelepules"), QStringLiteral("tFekves"), QStringLiteral("tHA"),
        QStringLiteral("tAK"),        QStringLiteral("tHanyad"), QStringLiteral("tMegjegyzes")};
    // DBText1 to DBText9 take lotFields in order, so DBText1 shows tHRSZ and DBText9 shows
    // tMegjegyzes; the count of 9 must match the array.
    for (int i = 0; i < 9; ++i)
        ui::child<app::DbText>(this, QStringLiteral("DBText%1").arg(i + 1))
            ->setField(Data->DSQ20, lotFields[i]);
    // The owner page starts at DBText10, right after the lot's nine texts.
    bindOwnerPage(this, Data->DSQ10);
    ui->DBGrid2->setDataSource(Data->DSQ10, shareColumns());
    ui->DBNavigator2->setDataSource(Data->DSQ10);
    app::setComputedEdit(ui->Edit3);
    app::setComputedEdit(ui->Edit4);

    onClick(ui->Button3, &TForm8::Button3Click);
    onClick(ui->Button1, &TForm8::Button1Click);
    onClick(ui->Button7, &TForm8::Button7Click);
    onClick(ui->Button8, &TForm8::Button8Click);
    onClick(ui->Button5, &TForm8::Button5Click);
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    app::EnterKeyHandler::install(this);
}

TForm8::~TForm8() = default;

void TForm8::onClick(QPushButton* button, void (TForm8::*handler)()) {
    // The member pointer is captured by value, so one helper wires all five buttons, each through
    // ui::guarded.
    connect(button, &QPushButton::clicked, this,
            [this, handler] { ui::guarded(this, [this, handler] { (this->*handler)(); }); });
}

void TForm8::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, so showing the window again does not
    // rerun the queries; only the show the program asks for does.
    if (!event->spontaneous())
        ui::guarded(this, [this] { openingSteps(); });
}

void TForm8::openingSteps() {
    // ZQ20 is reopened first, because the share list and both totals read tKod from its current
    // row.
    app::reopen(*Data->ZQ20,
                {QStringLiteral("SELECT * FROM hrsz"), QStringLiteral("ORDER BY tHRSZ")});
    openShareList(*Data->ZQ10);
    f_reszosszes();
}

void TForm8::openShareList(sql::Query& slot) {
    const QString code = lotCode();
    slot.close();
    // The inner joins on hrsz and tulaj leave out any share whose owner row is missing, while the
    // totals read hanyad alone and still count such shares.
    slot.setSql({QStringLiteral("SELECT * FROM hanyad"),
                 QStringLiteral("JOIN hrsz  ON hrsz.tkod = hanyad.hHRSZkod"),
                 QStringLiteral("JOIN tulaj ON tulaj.jkod = hanyad.hNEVkod"),
                 QStringLiteral("WHERE hHRSZkod = :p1"), QStringLiteral("ORDER BY jNeve")});
    slot.setParamAs(QStringLiteral("p1"), sql::Kind::Integer, code);
    slot.open();
}

std::vector<app::GridColumn> TForm8::shareColumns() {
    // Entries with only two values leave the width to GridColumn's default.
    return {{QStringLiteral("tHRSZ"), QStringLiteral("HRSZ"), 70},
            {QStringLiteral("hHanyada"), QStringLiteral("Hányada"), 60},
            {QStringLiteral("hHanyad"), QStringLiteral("Hányad"), 60},
            {QStringLiteral("jNeve"), QStringLiteral("Neve"), 160},
            {QStringLiteral("jSzul"), QStringLiteral("Szül.év"), 55},
            {QStringLiteral("jAnyja"), QStringLiteral("Anyja"), 120},
            {QStringLiteral("hBhat"), QStringLiteral("Bej.határozat"), 100},
            {QStringLiteral("jIrszam"), QStringLiteral("Ir.szám"), 55},
            {QStringLiteral("jHelyseg"), QStringLiteral("Helység"), 100},
            {QStringLiteral("jUtca"), QStringLiteral("Utca"), 130},
            {QStringLiteral("hJogcim"), QStringLiteral("Jogcim")},
            {QStringLiteral("hJogallas"), QStringLiteral("Jogállás")},
            {QStringLiteral("tTelepules"), QStringLiteral("Település"), 100},
            {QStringLiteral("tFekves"), QStringLiteral("Fekvés")},
            {QStringLiteral("IDh"), QStringLiteral("IDh")},
            {QStringLiteral("hKod"), QStringLiteral("hKod")},
            {QStringLiteral("hBERLOkod"), QStringLiteral("hBERLOkod")},
            {QStringLiteral("hHRSZkod"), QStringLiteral("hHRSZkod")},
            {QStringLiteral("hNEVkod"), QStringLiteral("hNEVkod")},
            {QStringLiteral("hHa"), QStringLiteral("hHa")},
            {QStringLiteral("hAk"), QStringLiteral("hAk")},
            {QStringLiteral("hDij"), QStringLiteral("hDij")},
            {QStringLiteral("hMegjegyzes"), QStringLiteral("hMegjegyzes"), 120},
            {QStringLiteral("IDt"), QStringLiteral("IDt")},
            {QStringLiteral("tKod"), QStringLiteral("tKod")},
            {QStringLiteral("tBERLOKod"), QStringLiteral("tBERLOKod")},
            {QStringLiteral("tHA"), QStringLiteral("tHA")},
            {QStringLiteral("tAK"), QStringLiteral("tAK")},
            {QStringLiteral("tHanyad"), QStringLiteral("tHanyad")},
            {QStringLiteral("IDj"), QStringLiteral("IDj")},
            {QStringLiteral("jKod"), QStringLiteral("jKod")},
            {QStringLiteral("jBERLOKod"), QStringLiteral("jBERLOKod")},
            {QStringLiteral("jAdoazon"), QStringLiteral("jAdoazon")},
            {QStringLiteral("tMegjegyzes"), QStringLiteral("tMegjegyzes"), 120},
            {QStringLiteral("jMegjegyzes"), QStringLiteral("jMegjegyzes"), 120}};
}

void TForm8::bindOwnerPage(QWidget* form, sql::DataSource* source) {
    const QString ownerFields[] = {QStringLiteral("jNeve"),    QStringLiteral("jSzul"),
                                   QStringLiteral("jAnyja"),   QStringLiteral("jIrszam"),
                                   QStringLiteral("jHelyseg"), QStringLiteral("jUtca"),
                                   QStringLiteral("IDj"),      QStringLiteral("jKod"),
                                   QStringLiteral("jAdoazon"), QStringLiteral("jMegjegyzes")};
    // DBText10 to DBText19 take ownerFields in order, from jNeve to jMegjegyzes.
    for (int i = 0; i < 10; ++i)
        ui::child<app::DbText>(form, QStringLiteral("DBText%1").arg(i + 10))
            ->setField(source, ownerFields[i]);
}

// The product comes before the division: the server keeps only four decimals of a quotient of
// two whole numbers, and 2/3 taken as 0,6667 would put the total off in the fourth decimal.
QVariant TForm8::lotArea() {
    sql::Query& q = *Data->ZQ13;
    q.close();
    // Example: tHA 1.5 with the share 2/3 gives 1.5 × 2 = 3.0, then 3.0 / 3 = 1.0. Over no share
    // rows, SUM yields NULL, so no value comes back.
    q.setSql({QStringLiteral("SELECT SUM( tHA * hHanyada / hHanyad ) AS resz_ha"),
              QStringLiteral("FROM hanyad"),
              QStringLiteral("JOIN hrsz  ON hrsz.tkod = hanyad.hHRSZkod"),
              QStringLiteral("WHERE hHRSZkod = :p1")});
    q.setParamAs(QStringLiteral("p1"), sql::Kind::Integer, lotCode());
    q.open();
    return q.fieldByName(QStringLiteral("resz_ha")).value();
}

void TForm8::f_reszosszes() {
    // The area is shown with 4 decimals, the precision the query keeps.
    ui->Edit3->setText(conv::displayNumber(lotArea(), 4));
    showFractionSum();
}

// Whether the lot's fractions add up to the whole: every share of the lot, as the total counts
// them, also those whose owner is gone.
void TForm8::showFractionSum() {
    QPalette palette = ui->Edit4->palette();
    const QString code = lotCode();
    // Without a lot, Edit4 is left empty rather than showing "0".
    if (code.isEmpty()) {
        ui->Edit4->clear();
        return;
    }
    sql::Query& q = *Data->ZQ13;
    q.close();
    q.setSql({QStringLiteral("SELECT hHanyada, hHanyad"), QStringLiteral("FROM hanyad"),
              QStringLiteral("WHERE hHRSZkod = :p1")});
    q.setParamAs(QStringLiteral("p1"), sql::Kind::Integer, code);
    q.open();
    FractionSum sum;
    // Each row is added as whole numbers. FractionSum skips a zero hHanyad, so such a share adds
    // nothing to the sum.
    for (q.first(); !q.eof(); q.next())
        sum.add(q.fieldByName(QStringLiteral("hHanyada")).asInteger(),
                q.fieldByName(QStringLiteral("hHanyad")).asInteger());
    // Example: 1/2 + 1/3 = 5/6 is shown in red. An overflowed sum is never whole, so "nem
    // számítható" also shows in red.
    palette.setColor(QPalette::Text,
                     sum.isWhole() ? palette.color(QPalette::WindowText) : QColor(Qt::red));
    ui->Edit4->setPalette(palette);
    ui->Edit4->setText(sum.text());
}

void TForm8::Button3Click() {
    {
        TForm4 picker(this);
        ui::showModal(picker);
    }
    // However the register was left, its highlighted lot is the title sheet's lot.
    openShareList(*Data->ZQ10);
    f_reszosszes();
}

void TForm8::Button1Click() {
    // A new share needs a lot to belong to.
    if (!hasCurrentRow(*Data->ZQ20)) {
        ui::messages().information(this, QStringLiteral("Nincs kiválasztva helyrajzi szám!"));
        return;
    }
    // The caption is set before TForm9 is built, because its constructor takes its window title
    // from g_entry_caption.
    g_entry_caption = QStringLiteral("Új tulajdoni hányad");
    {
        TForm9 dialog(this);
        ui::showModal(dialog);
    }
    f_reszosszes();
}

// An empty share list has no row to change.
void TForm8::Button7Click() {
    if (!hasCurrentRow(*Data->ZQ10))
        return;
    g_entry_caption = QStringLiteral("Tulajdoni hányad módositás");
    {
        TForm9 dialog(this);
        // f_hanyad fills the dialog from the current share row; when that fails, the dialog is not
        // shown, but the totals are still recomputed.
        if (dialog.f_hanyad())
            ui::showModal(dialog);
    }
    f_reszosszes();
}

// An empty share list has no row to delete.
void TForm8::Button8Click() {
    if (!hasCurrentRow(*Data->ZQ10))
        return;
    if (!ui::messages().question(this, QStringLiteral("Törlés engedélyezése ?"))) {
        close();
        return;
    }
    try {
        // The key of the current share is read before ZQ13 is closed and given the DELETE.
        const QString code = Data->ZQ10->fieldByName(QStringLiteral("hkod")).asString();
        sql::Query& q = *Data->ZQ13;
        q.close();
        q.setSql({QStringLiteral("DELETE FROM hanyad"), QStringLiteral("WHERE hkod = :p1")});
        q.setParamAs(QStringLiteral("p1"), sql::Kind::Integer, code);
        q.execSql();
        // The refresh re-reads ZQ10, so the grid drops the deleted row before the totals are
        // computed again.
        Data->ZQ10->refresh();
        f_reszosszes();
        ui::messages().information(this, QStringLiteral("A sor törlölve!"));
    } catch (const std::exception&) {
        ui::messages().information(this, QStringLiteral("Hiba: sor DELETE törlésekor"));
    }
}

void TForm8::Button5Click() {
    printTitleSheet(this);
}

void TForm8::printTitleSheet(QWidget* parent) {
    // ZQ23 holds only the current lot, chosen by tkod, and ZQ12 gets the same share list the grid
    // shows; the report previewed from "Lista4.frf" is then opened with parent as its parent.
    sql::Query& lot = *Data->ZQ23;
    lot.close();
    lot.setSql({QStringLiteral("SELECT *"), QStringLiteral("FROM hrsz"),
                QStringLiteral("WHERE tkod = :p1"), QStringLiteral("ORDER BY tHRSZ")});
    lot.setParamAs(QStringLiteral("p1"), sql::Kind::Integer, lotCode());
    lot.open();
    openShareList(*Data->ZQ12);
    reports::showReport(QStringLiteral("Lista4.frf"), parent);
}

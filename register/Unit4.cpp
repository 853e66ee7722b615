/*
 * Builds the lot register on RegisterWindow: the list ZQ20 over table hrsz in HRSZ order, five
 * title sorts, the grid columns and the detail fields. "Új" and "Módosít" open the lot entry
 * window TForm5, with its caption placed in g_entry_caption first. "Töröl" runs the shared delete
 * sequence with the lot's usage check, the row count and a DELETE by code. "Nyomtat" reads all
 * lots ordered by settlement, lot number and code into ZQ23, then shows the report.
 */
#include "Unit4.h"

#include "Handover.h"
#include "RowUsage.h"
#include "Unit5.h"
#include "ui_Unit4.h"

#include "Nyomtat.h"
#include "Unit2.h"
#include "ui/Dialogs.h"

namespace {
// The default order and the HRSZ title sort share this caption, so both show the same text.
const QString kListCaption = QStringLiteral("A lista, \"HRSZ\" szerint");
}

TForm4::TForm4(QWidget* parent) : RegisterWindow(parent), ui(std::make_unique<Ui::TForm4>()) {
    ui->setupUi(this);
    RegisterSpec spec;
    spec.list = Data->ZQ20;
    spec.source = Data->DSQ20;
    // The entry holds the statement lines, the field the search looks in, and the caption.
    spec.listDefault = {{QStringLiteral("SELECT * FROM hrsz"), QStringLiteral("ORDER BY tHRSZ")},
                        QStringLiteral("tHRSZ"),
                        kListCaption};
    spec.fromLine = QStringLiteral("  FROM hrsz ");
    // Each sort holds a grid title, the ORDER BY line that follows fromLine, and the caption shown
    // for that order. The titles match the column titles given below.
    spec.sorts = {{QStringLiteral("Kód"), QStringLiteral("  ORDER BY tkod "),
                   QStringLiteral("A lista, \"Sorszám\" szerint")},
                  {QStringLiteral("HRSZ"), QStringLiteral("  ORDER BY tHRSZ "), kListCaption},
                  {QStringLiteral("Település"), QStringLiteral("  ORDER BY tTelepules "),
                   QStringLiteral("A lista, \"Helységnév\" szerint")},
                  {QStringLiteral("HA"), QStringLiteral("  ORDER BY tHA "),
                   QStringLiteral("A lista, \"ha,m2\" szerint")},
                  {QStringLiteral("ID"), QStringLiteral("  ORDER BY IDt "),
                   QStringLiteral("A lista, \"ID\" szerint")}};
    // Entries without a width keep the grid's default. tMuvag and tMo appear in the grid but not
    // among the detail fields.
    spec.columns = {{QStringLiteral("tKod"), QStringLiteral("Kód"), 50},
                    {QStringLiteral("tHRSZ"), QStringLiteral("HRSZ")},
                    {QStringLiteral("tTelepules"), QStringLiteral("Település"), 120},
                    {QStringLiteral("tHA"), QStringLiteral("HA")},
                    {QStringLiteral("tAK"), QStringLiteral("AK")},
                    {QStringLiteral("tHanyad"), QStringLiteral("Hányad")},
                    {QStringLiteral("tFekves"), QStringLiteral("Fekvés")},
                    {QStringLiteral("IDt"), QStringLiteral("ID")},
                    {QStringLiteral("tMegjegyzes"), QStringLiteral("Megjegyzes"), 140},
                    {QStringLiteral("tMuvag"), QStringLiteral("Müv.ág")},
                    {QStringLiteral("tMo"), QStringLiteral("Min.o.")}};
    // There are nine fields here, so the form needs DBText1 through DBText9.
    spec.detailFields = {
        QStringLiteral("IDt"),        QStringLiteral("tKod"),    QStringLiteral("tHRSZ"),
        QStringLiteral("tTelepules"), QStringLiteral("tFekves"), QStringLiteral("tHA"),
        QStringLiteral("tAK"),        QStringLiteral("tHanyad"), QStringLiteral("tMegjegyzes")};
    spec.clientWidth = 688;
    spec.clientHeight = 446;
    setupRegister(spec);
}

TForm4::~TForm4() = default;

QString TForm4::highlightedLot() const {
    // Returns the code of the list's current row, which the usage checks and the delete rule take.
    return Data->ZQ20->fieldByName(QStringLiteral("tKod")).asString();
}

void TForm4::Button1Click() {
    g_entry_caption = QStringLiteral("Új HRSZ");
    TForm5 dialog(this);
    ui::showModal(dialog);
}

void TForm4::Button2Click() {
    // This is only a warning: the answer is not tested, and the edit window is prepared either
    // way.
    if (usage::lotUsed(highlightedLot()))
        ui::messages().confirm(this,
                               QStringLiteral("A helyrajzi szám már használatban van ! Javitja ?"));
    g_entry_caption = QStringLiteral("Helyrajzi szám módositás");
    TForm5 dialog(this);
    // The entry window is shown only when f_hrsz returns true; otherwise nothing opens.
    if (dialog.f_hrsz())
        ui::showModal(dialog);
}

void TForm4::Button3Click() {
    deleteHighlighted(
        {[this] { return usage::lotMustStay(this, highlightedLot()); },
         [] {
             // Counts every lot in hrsz, not just the list's rows, for the rule that the last row
             // stays.
             sql::Query& q = *Data->ZQ22;
             q.close();
             q.setSql({QStringLiteral("SELECT count(*) AS db FROM hrsz")});
             q.open();
             return q.fieldByName(QStringLiteral("db")).asInteger();
         },
         [] {
             // The code is read when remove runs, from the list row highlighted at that moment.
             const QString code = Data->ZQ20->fieldByName(QStringLiteral("tkod")).asString();
             sql::Query& q = *Data->ZQ23;
             q.close();
             q.setSql({QStringLiteral("DELETE FROM hrsz"), QStringLiteral("WHERE tkod = :p1")});
             // Here the code is bound as text, while the usage check binds it as an integer.
             q.setParamText(QStringLiteral("p1"), code);
             q.execSql();
         },
         QStringLiteral("Az helyrajzi sor törlölve!"),
         QStringLiteral("Hiba: HRSZ DELETE törlésekor")});
}

void TForm4::Button4Click() {
    sql::Query& q = *Data->ZQ23;
    q.close();
    // ZQ23 is left open with every lot in settlement, lot number and code order when the report is
    // shown.
    q.setSql({QStringLiteral("SELECT * FROM hrsz ORDER BY tTelepules, tHRSZ, tKod")});
    q.open();
    reports::showReport(QStringLiteral("Lista2.frf"), this);
}

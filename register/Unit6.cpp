/*
 * Edits one owner row of the tulaj table through a shared app::EntryDialog, in the same way as the
 * lot entry. The constructor maps each edit to its column, parameter and kind, f_tulaj fills the
 * edits from ZQ30 for a change, and Button1 hands the save its callbacks. The save gets no check
 * before writing, the highest-code reader, the INSERT or REPLACE on ZQ32, and the list reread. The
 * written owner's code goes to g_owner_key, which rereadList and the owner register use to find
 * the row again.
 */
#include "Unit6.h"

#include "EnterKey.h"
#include "Handover.h"
#include "KeyFilters.h"
#include "ListBehaviours.h"
#include "Windows.h"
#include "ui_Unit6.h"

#include "Unit2.h"
#include "conv/Conventions.h"
#include "ui/Dialogs.h"

TForm6::TForm6(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm6>()) {
    ui->setupUi(this);
    app::fixDialog(this, 488, 321);
    // Birth, postcode and tax number accept whole numbers only, yet their field entries give no
    // Kind, so they are bound as text.
    app::setWholeNumberFilter(ui->Edit4);
    app::setWholeNumberFilter(ui->Edit6);
    app::setWholeNumberFilter(ui->Edit9);
    using sql::Kind;
    m_entry = std::make_unique<app::EntryDialog>(
        this, Data->ZCon1,
        app::EntryDialog::Texts{QStringLiteral("Új Név"),
                                QStringLiteral("Hiba az append vagy edit közben az tulaj-ban!"),
                                QStringLiteral("Hiba: Újban, INSERT-append a tulaj-ban "),
                                QStringLiteral("Hiba: Módisitás, REPLACE-edit a tulaj-ban ")},
        std::vector<app::RequiredField>{{ui->Edit3, QStringLiteral("Üres a név!")}},
        std::vector<app::EntryField>{
            {ui->Edit1, QStringLiteral("IDj"), QStringLiteral("p0"), Kind::Integer, true},
            {ui->Edit2, QStringLiteral("jKod"), QStringLiteral("p1"), Kind::Integer, true},
            {ui->Edit3, QStringLiteral("jNeve"), QStringLiteral("p2")},
            {ui->Edit4, QStringLiteral("jSzul"), QStringLiteral("p3")},
            {ui->Edit5, QStringLiteral("jAnyja"), QStringLiteral("p4")},
            {ui->Edit6, QStringLiteral("jIrszam"), QStringLiteral("p5")},
            {ui->Edit7, QStringLiteral("jHelyseg"), QStringLiteral("p6")},
            {ui->Edit8, QStringLiteral("jUtca"), QStringLiteral("p7")},
            {ui->Edit9, QStringLiteral("jAdoazon"), QStringLiteral("p8")},
            {ui->Edit10, QStringLiteral("jMegjegyzes"), QStringLiteral("p9")},
            {ui->Edit11, QStringLiteral("jBERLOkod"), QStringLiteral("p10"), Kind::Integer, true}});
    connect(ui->Button1, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { Button1Click(); }); });
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    app::EnterKeyHandler::install(this);
}

TForm6::~TForm6() = default;

bool TForm6::f_tulaj() {
    return m_entry->fill(
        *Data->ZQ30,
        QStringLiteral("Hiba az tulajdonos módosítás Edit-ben való megjelenitésekor!"));
}

void TForm6::Button1Click() {
    // nullptr as the first callback means no check runs before the save, unlike the lot entry's
    // denominator test.
    m_entry->save({nullptr, [] { return highestCode(); },
                   [this](const QString& code) { insertOwner(code); }, [this] { replaceOwner(); },
                   [] { rereadList(); }, QStringLiteral("tulaj")});
}

// The highest owner code, read inside the save's transaction and locked until it ends.
QString TForm6::highestCode() {
    sql::Query& q = *Data->ZQ33;
    q.close();
    q.setSql({QStringLiteral("SELECT MAX(jKod) AS jKod FROM tulaj FOR UPDATE")});
    q.open();
    return q.fieldByName(QStringLiteral("jKod")).asString();
}

void TForm6::insertOwner(const QString& code) const {
    sql::Query& q = *Data->ZQ32;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral("INSERT INTO tulaj ( jKod, jNeve, jSzul, jAnyja, jIrszam, jHelyseg, "
                            "jUtca, jAdoazon, jMegjegyzes, jBERLOkod )"));
    q.addSql(QStringLiteral("VALUES        (  :p1,    :p2,   :p3,    :p4,     :p5,      :p6,   "
                            ":p7,      :p8,         :p9,      :p10 )"));
    m_entry->bind(q, false);
    // The code from the save replaces :p1, so Edit2's text is not what gets stored.
    q.setParamInteger(QStringLiteral("p1"), conv::textToInteger(code));
    // jBERLOkod of every new owner is forced to 1, whatever Edit11 holds.
    q.setParamInteger(QStringLiteral("p10"), 1);
    q.execSql();
    g_owner_key = ui->Edit2->text();
}

void TForm6::replaceOwner() const {
    sql::Query& q = *Data->ZQ32;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral("REPLACE INTO tulaj ( IDj, jKod, jNeve, jSzul, jAnyja, jIrszam, "
                            "jHelyseg, jUtca, jAdoazon, jMegjegyzes, jBERLOkod )"));
    q.addSql(QStringLiteral("VALUES         (  :p0,  :p1,   :p2,   :p3,    :p4,     :p5,      :p6, "
                            "  :p7,      :p8,         :p9,      :p10 )"));
    // With true, the binding includes IDj, so the REPLACE writes the row under its existing id.
    m_entry->bind(q, true);
    q.execSql();
    g_owner_key = ui->Edit2->text();
}

void TForm6::rereadList() {
    app::reopen(*Data->ZQ30,
                {QStringLiteral("SELECT * FROM tulaj"), QStringLiteral("ORDER BY jNeve")});
    app::positionByCode(*Data->ZQ30, QStringLiteral("jKod"), g_owner_key);
    // The list is now ordered by name, so the caption the owner register puts in Label18 is set to
    // match.
    g_list_order = QStringLiteral("A lista, \"Név\" szerint");
}

#include "Unit6.h"

#include "EnterKey.h"
#include "Handover.h"
#include "KeyFilters.h"
#include "ListBehaviours.h"
#include "Windows.h"
#include "ui_Unit6.h"

#include "Unit2.h"
#include "ui/Dialogs.h"

TForm6::TForm6(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm6>()) {
    ui->setupUi(this);
    app::fixDialog(this, 488, 321);
    app::setWholeNumberFilter(ui->Edit4);
    app::setWholeNumberFilter(ui->Edit6);
    app::setWholeNumberFilter(ui->Edit9);
    m_entry = std::make_unique<app::EntryDialog>(
        this, *Data->ZQ32,
        app::EntryDialog::Texts{QStringLiteral("Új Név"),
                                QStringLiteral("Hiba az append vagy edit közben az tulaj-ban!"),
                                QStringLiteral("Hiba: Újban, INSERT-append a tulaj-ban "),
                                QStringLiteral("Hiba: Módisitás, REPLACE-edit a tulaj-ban ")},
        std::vector<app::RequiredField>{{ui->Edit3, QStringLiteral("Üres a név!")}});
    connect(ui->Button1, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { Button1Click(); }); });
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    app::EnterKeyHandler::install(this);
}

TForm6::~TForm6() = default;

bool TForm6::f_tulaj() {
    return m_entry->fill(
        *Data->ZQ30,
        {{ui->Edit1, QStringLiteral("IDj")},
         {ui->Edit2, QStringLiteral("jKod")},
         {ui->Edit3, QStringLiteral("jNeve")},
         {ui->Edit4, QStringLiteral("jSzul")},
         {ui->Edit5, QStringLiteral("jAnyja")},
         {ui->Edit6, QStringLiteral("jIrszam")},
         {ui->Edit7, QStringLiteral("jHelyseg")},
         {ui->Edit8, QStringLiteral("jUtca")},
         {ui->Edit9, QStringLiteral("jAdoazon")},
         {ui->Edit10, QStringLiteral("jMegjegyzes")},
         {ui->Edit11, QStringLiteral("jBERLOkod")}},
        QStringLiteral("Hiba az tulajdonos módosítás Edit-ben való megjelenitésekor!"));
}

void TForm6::Button1Click() {
    m_entry->save({[this] { return highestCode(); },
                   [this](const QString& code) { insertOwner(code); }, [this] { replaceOwner(); },
                   [this] { rereadList(); }});
}

QString TForm6::highestCode() const {
    sql::Query& q = *Data->ZQ33;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral("SELECT  * FROM tulaj"));
    q.addSql(QStringLiteral("ORDER BY jKod"));
    q.open();
    q.last();
    return q.fieldByName(QStringLiteral("jKod")).asString();
}

// The owner's fields as both statements take them, all as typed text.
void TForm6::bindOwner(sql::Query& q) const {
    const QLineEdit* const edits[] = {ui->Edit3, ui->Edit4, ui->Edit5, ui->Edit6,
                                      ui->Edit7, ui->Edit8, ui->Edit9, ui->Edit10};
    for (int i = 0; i < 8; ++i)
        q.setParamText(QStringLiteral("p%1").arg(i + 2), edits[i]->text());
}

void TForm6::insertOwner(const QString& code) const {
    sql::Query& q = *Data->ZQ32;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral("INSERT INTO tulaj ( jKod, jNeve, jSzul, jAnyja, jIrszam, jHelyseg, "
                            "jUtca, jAdoazon, jMegjegyzes, jBERLOkod )"));
    q.addSql(QStringLiteral("VALUES        (  :p1,    :p2,   :p3,    :p4,     :p5,      :p6,   "
                            ":p7,      :p8,         :p9,      :p10 )"));
    q.setParamText(QStringLiteral("p1"), code);
    bindOwner(q);
    q.setParamText(QStringLiteral("p10"), QStringLiteral("1"));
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
    q.setParamText(QStringLiteral("p0"), ui->Edit1->text());
    q.setParamText(QStringLiteral("p1"), ui->Edit2->text());
    bindOwner(q);
    q.setParamText(QStringLiteral("p10"), ui->Edit11->text());
    q.execSql();
    g_owner_key = ui->Edit2->text();
}

void TForm6::rereadList() const {
    app::reopen(*Data->ZQ30,
                {QStringLiteral("SELECT * FROM tulaj"), QStringLiteral("ORDER BY jNeve")});
    app::positionByCode(*Data->ZQ30, QStringLiteral("jKod"), g_owner_key);
    g_list_order = QStringLiteral("A lista, \"Név\" szerint");
}

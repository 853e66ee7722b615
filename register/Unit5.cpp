#include "Unit5.h"

#include "EnterKey.h"
#include "Handover.h"
#include "KeyFilters.h"
#include "ListBehaviours.h"
#include "Windows.h"
#include "ui_Unit5.h"

#include "Unit2.h"
#include "conv/Conventions.h"
#include "ui/Dialogs.h"

TForm5::TForm5(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm5>()) {
    ui->setupUi(this);
    app::fixDialog(this, 451, 340);
    ui->Edit5->setText(QStringLiteral("külterület"));
    app::setDecimalFilter(ui->Edit6);
    app::setDecimalFilter(ui->Edit7);
    m_entry = std::make_unique<app::EntryDialog>(
        this, *Data->ZQ22,
        app::EntryDialog::Texts{QStringLiteral("Új HRSZ"),
                                QStringLiteral("Hiba az append vagy edit közben az HRSZ-ban!"),
                                QStringLiteral("Hiba: Újban, INSERT-append a HRSZ-ban "),
                                QStringLiteral("Hiba: Újban, REPLACE-edit a HRSZ-ban ")},
        std::vector<app::RequiredField>{{ui->Edit3, QStringLiteral("Üres helyrajzi szám!")},
                                        {ui->Edit4, QStringLiteral("Üres helységnév!")},
                                        {ui->Edit6, QStringLiteral("Nics megadva a ha,m2!")},
                                        {ui->Edit8, QStringLiteral("Nics megadva a T.hányad!")},
                                        {ui->Edit11, QStringLiteral("Nics megadva a müv.ág!")}});
    connect(ui->Button1, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { Button1Click(); }); });
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    app::EnterKeyHandler::install(this);
}

TForm5::~TForm5() = default;

bool TForm5::f_hrsz() {
    return m_entry->fill(*Data->ZQ20,
                         {{ui->Edit1, QStringLiteral("IDt")},
                          {ui->Edit2, QStringLiteral("tKod")},
                          {ui->Edit3, QStringLiteral("tHRSZ")},
                          {ui->Edit4, QStringLiteral("tTelepules")},
                          {ui->Edit5, QStringLiteral("tFekves")},
                          {ui->Edit6, QStringLiteral("tHA")},
                          {ui->Edit7, QStringLiteral("tAK")},
                          {ui->Edit8, QStringLiteral("tHanyad")},
                          {ui->Edit9, QStringLiteral("tMegjegyzes")},
                          {ui->Edit10, QStringLiteral("tBERLOkod")},
                          {ui->Edit11, QStringLiteral("tMuvag")},
                          {ui->Edit12, QStringLiteral("tMo")}},
                         QStringLiteral("Hiba az HRSZ módosítás Edit-ben való megjelenitésekor!"));
}

void TForm5::Button1Click() {
    m_entry->save({[this] { return highestCode(); },
                   [this](const QString& code) { insertLot(code); }, [this] { replaceLot(); },
                   [this] { rereadList(); }});
}

QString TForm5::highestCode() const {
    sql::Query& q = *Data->ZQ23;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral("SELECT  * FROM hrsz"));
    q.addSql(QStringLiteral("ORDER BY tKod"));
    q.open();
    q.last();
    return q.fieldByName(QStringLiteral("tKod")).asString();
}

// The lot's fields as both statements take them: texts as typed, numbers with the decimal comma.
void TForm5::bindLot(sql::Query& q) const {
    q.setParamText(QStringLiteral("p2"), ui->Edit3->text());
    q.setParamText(QStringLiteral("p3"), ui->Edit4->text());
    q.setParamText(QStringLiteral("p4"), ui->Edit5->text());
    q.setParamFloat(QStringLiteral("p5"), conv::textToFloat(ui->Edit6->text()));
    q.setParamFloat(QStringLiteral("p6"), conv::textToFloat(ui->Edit7->text()));
    q.setParamFloat(QStringLiteral("p7"), conv::textToFloat(ui->Edit8->text()));
    q.setParamText(QStringLiteral("p8"), ui->Edit9->text());
    q.setParamText(QStringLiteral("p10"), ui->Edit11->text());
    q.setParamText(QStringLiteral("p11"), ui->Edit12->text());
}

void TForm5::insertLot(const QString& code) const {
    sql::Query& q = *Data->ZQ22;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral("INSERT INTO hrsz ( tKod, tHRSZ, tTelepules, tFekves, tHA, tAK, "
                            "tHanyad, tMegjegyzes, tBERLOkod, tMuvag, tMo  )"));
    q.addSql(QStringLiteral("VALUES        (  :p1,   :p2,        :p3,     :p4, :p5, :p6,     :p7,  "
                            "       :p8,       :p9,   :p10, :p11 )"));
    q.setParamText(QStringLiteral("p1"), code);
    bindLot(q);
    q.setParamText(QStringLiteral("p9"), QStringLiteral("1"));
    q.execSql();
    g_lot_key = ui->Edit2->text();
}

void TForm5::replaceLot() const {
    sql::Query& q = *Data->ZQ22;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral("REPLACE INTO hrsz ( IDt, tKod, tHRSZ, tTelepules, tFekves, tHA, tAK, "
                            "tHanyad, tMegjegyzes, tBERLOkod, tMuvag, tMo  )"));
    q.addSql(QStringLiteral("VALUES         ( :p0,  :p1,   :p2,        :p3,     :p4,  :p5, :p6,   "
                            "  :p7,         :p8,      :p9,   :p10, :p11 )"));
    q.setParamText(QStringLiteral("p0"), ui->Edit1->text());
    q.setParamText(QStringLiteral("p1"), ui->Edit2->text());
    bindLot(q);
    q.setParamText(QStringLiteral("p9"), ui->Edit10->text());
    q.execSql();
    g_lot_key = ui->Edit2->text();
}

void TForm5::rereadList() const {
    app::reopen(*Data->ZQ20,
                {QStringLiteral("SELECT * FROM hrsz"), QStringLiteral("ORDER BY tHRSZ")});
    app::positionByCode(*Data->ZQ20, QStringLiteral("tKod"), g_lot_key);
}

/*
 * Edits one lot row of the hrsz table through a shared app::EntryDialog. The constructor describes
 * the form to it: the required edits with their messages, and each edit's column, parameter and
 * kind. f_hrsz fills the edits for a change, and Button1 hands the save this form's callbacks in
 * order: the T.hányad check, the highest-code read, the INSERT for a new lot, the REPLACE for a
 * change, the list reread and the table name. insertLot and replaceLot share ZQ22, and both leave
 * the lot's code in g_lot_key, which rereadList uses to put ZQ20 back on that lot.
 */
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
    // tFekves of a new lot starts as külterület; the edit is not among the required fields, so it
    // is saved empty if the user clears it.
    ui->Edit5->setText(QStringLiteral("külterület"));
    // Only the two area edits get the decimal filter; Edit8, bound as Integer, has none, which is
    // why denominatorIsWhole checks it before the save.
    app::setDecimalFilter(ui->Edit6);
    app::setDecimalFilter(ui->Edit7);
    using sql::Kind;
    // The parameter names given here are the :p placeholders written in insertLot and replaceLot,
    // so a column added here needs its placeholder in both statements.
    m_entry = std::make_unique<app::EntryDialog>(
        this, Data->ZCon1,
        app::EntryDialog::Texts{QStringLiteral("Új HRSZ"),
                                QStringLiteral("Hiba az append vagy edit közben az HRSZ-ban!"),
                                QStringLiteral("Hiba: Újban, INSERT-append a HRSZ-ban "),
                                QStringLiteral("Hiba: Újban, REPLACE-edit a HRSZ-ban ")},
        std::vector<app::RequiredField>{{ui->Edit3, QStringLiteral("Üres helyrajzi szám!")},
                                        {ui->Edit4, QStringLiteral("Üres helységnév!")},
                                        {ui->Edit6, QStringLiteral("Nics megadva a ha,m2!")},
                                        {ui->Edit8, QStringLiteral("Nics megadva a T.hányad!")},
                                        {ui->Edit11, QStringLiteral("Nics megadva a müv.ág!")}},
        std::vector<app::EntryField>{
            {ui->Edit1, QStringLiteral("IDt"), QStringLiteral("p0"), Kind::Integer, true},
            {ui->Edit2, QStringLiteral("tKod"), QStringLiteral("p1"), Kind::Integer, true},
            {ui->Edit3, QStringLiteral("tHRSZ"), QStringLiteral("p2")},
            {ui->Edit4, QStringLiteral("tTelepules"), QStringLiteral("p3")},
            {ui->Edit5, QStringLiteral("tFekves"), QStringLiteral("p4")},
            {ui->Edit6, QStringLiteral("tHA"), QStringLiteral("p5"), Kind::Decimal},
            {ui->Edit7, QStringLiteral("tAK"), QStringLiteral("p6"), Kind::Decimal},
            {ui->Edit8, QStringLiteral("tHanyad"), QStringLiteral("p7"), Kind::Integer},
            {ui->Edit9, QStringLiteral("tMegjegyzes"), QStringLiteral("p8")},
            {ui->Edit10, QStringLiteral("tBERLOkod"), QStringLiteral("p9"), Kind::Integer, true},
            {ui->Edit11, QStringLiteral("tMuvag"), QStringLiteral("p10")},
            {ui->Edit12, QStringLiteral("tMo"), QStringLiteral("p11")}});
    connect(ui->Button1, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { Button1Click(); }); });
    // Button2 only rejects the dialog, so nothing is written unless Button1's save runs.
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    app::EnterKeyHandler::install(this);
}

TForm5::~TForm5() = default;

bool TForm5::f_hrsz() {
    // Reads the current row of ZQ20, so the caller must have the lot list on the lot to change;
    // the text is the error shown when filling fails.
    return m_entry->fill(*Data->ZQ20,
                         QStringLiteral("Hiba az HRSZ módosítás Edit-ben való megjelenitésekor!"));
}

void TForm5::Button1Click() {
    // The callbacks go in this order: check before saving, code reader, insert, replace, reread,
    // then table name; the owner entry passes nullptr as its check.
    m_entry->save({[this] { return denominatorIsWhole(); }, [] { return highestCode(); },
                   [this](const QString& code) { insertLot(code); }, [this] { replaceLot(); },
                   [] { rereadList(); }, QStringLiteral("hrsz")});
}

// T.hányad becomes every new share's denominator: a fraction would be cut without a word.
bool TForm5::denominatorIsWhole() {
    try {
        // Only whether the conversion succeeds matters; the value is thrown away, and text that
        // textToInteger rejects stops the save with the message below.
        conv::textToInteger(ui->Edit8->text());
        return true;
    } catch (const conv::ConversionError&) {
        ui::messages().information(this, QStringLiteral("A T.hányad egész szám legyen!"));
        // Focus goes back to Edit8 so the denominator can be corrected at once.
        ui->Edit8->setFocus();
        return false;
    }
}

// The highest lot code, read inside the save's transaction and locked until it ends.
QString TForm5::highestCode() {
    sql::Query& q = *Data->ZQ23;
    q.close();
    q.setSql({QStringLiteral("SELECT MAX(tKod) AS tKod FROM hrsz FOR UPDATE")});
    q.open();
    return q.fieldByName(QStringLiteral("tKod")).asString();
}

void TForm5::insertLot(const QString& code) const {
    sql::Query& q = *Data->ZQ22;
    q.close();
    // The statement is rebuilt on every call because ZQ22 is shared with replaceLot.
    q.clearSql();
    q.addSql(QStringLiteral("INSERT INTO hrsz ( tKod, tHRSZ, tTelepules, tFekves, tHA, tAK, "
                            "tHanyad, tMegjegyzes, tBERLOkod, tMuvag, tMo  )"));
    q.addSql(QStringLiteral("VALUES        (  :p1,   :p2,        :p3,     :p4, :p5, :p6,     :p7,  "
                            "       :p8,       :p9,   :p10, :p11 )"));
    // With false, the fields are bound for a new row; the INSERT lists no IDt and no :p0.
    m_entry->bind(q, false);
    // :p1 is overwritten with the code handed in by the save, so what Edit2 shows is not stored
    // here; a code text of '41' binds as the integer 41.
    q.setParamInteger(QStringLiteral("p1"), conv::textToInteger(code));
    // tBERLOkod of every new lot is 1, whatever Edit10 holds.
    q.setParamInteger(QStringLiteral("p9"), 1);
    q.execSql();
    // rereadList later looks for this Edit2 text in ZQ20, not for the bound code.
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
    // With true, the binding includes IDt from Edit1; no parameter is overridden, so tBERLOkod
    // comes from Edit10 on a change.
    m_entry->bind(q, true);
    q.execSql();
    g_lot_key = ui->Edit2->text();
}

void TForm5::rereadList() {
    // Reopens the lot list ordered by lot number, then moves it back to the saved lot so the
    // register shows the change.
    app::reopen(*Data->ZQ20,
                {QStringLiteral("SELECT * FROM hrsz"), QStringLiteral("ORDER BY tHRSZ")});
    app::positionByCode(*Data->ZQ20, QStringLiteral("tKod"), g_lot_key);
}

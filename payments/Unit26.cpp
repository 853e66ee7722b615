/*
 * Runs the payment window, where an owner's account is computed and then paid by a voucher. On
 * show the owner list reopens in name order and the fee list is closed. "Név kiválasztás" empties
 * the egyenleg work table, fills it with the highlighted owner's fees and payments, and shows the
 * fee list in ZQ80 and three totals read through ZQ81. m_accountOwner remembers whose account is
 * on screen, and only for that owner does "Button7" open the TForm27 voucher. That voucher reads
 * its balance from the totals row left open in ZQ81. Once the voucher has emptied the work table,
 * the totals are blanked.
 */
#include "Unit26.h"

#include "OwnerList.h"
#include "Unit27.h"
#include "Voucher.h"
#include "ui_Unit26.h"

#include "EnterKey.h"
#include "Windows.h"

#include "Unit2.h"
#include "sql/Transaction.h"
#include "ui/Dialogs.h"

#include <QShowEvent>
#include <exception>

namespace {

const QString kInsertFailed = QStringLiteral("Hiba: Újban, INSERT-append a dij-ban ");

} // namespace

// The grid columns name fields of the SELECT in showAccount, so a column renamed there must be
// renamed here too.
TForm26::TForm26(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm26>()) {
    ui->setupUi(this);
    app::centreOnDesktop(this);
    m_owners = std::make_unique<OwnerList>(this);
    ui->DBGrid2->setDataSource(Data->DSQ80,
                               {{QStringLiteral("jNeve"), QStringLiteral("Neve"), 160},
                                {QStringLiteral("edEv"), QStringLiteral("Dij éve")},
                                {QStringLiteral("edFt"), QStringLiteral("Dij Ft")},
                                {QStringLiteral("tHrsz"), QStringLiteral("Hrsz")},
                                {QStringLiteral("tMuvag"), QStringLiteral("Müvág")},
                                {QStringLiteral("hHa"), QStringLiteral("Ha.m2")},
                                {QStringLiteral("hHanyada"), QStringLiteral("Hányada")},
                                {QStringLiteral("hHanyad"), QStringLiteral("Hányad")}});
    ui->DBNavigator2->setDataSource(Data->DSQ80);
    connect(ui->Button1, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { f_egyenleg(); }); });
    connect(ui->Button7, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { Button7Click(); }); });
    connect(ui->Button5, &QPushButton::clicked, this, &QDialog::reject);
    app::EnterKeyHandler::install(this);
}

TForm26::~TForm26() = default;

// Spontaneous show events come from the window system, such as a restore from minimised. They are
// skipped, so the list reopens only when the program itself shows the window.
void TForm26::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ui::guarded(this, [this] {
        // The fee list and totals start blank: no account has been computed in this window.
        Data->ZQ80->close();
        m_owners->reopen();
        m_owners->setCaption(OwnerList::kNameOrder);
    });
}

void TForm26::f_egyenleg() {
    // Cleared before any work, so a failure in any step below leaves no account that "Button7"
    // would pay.
    m_accountOwner.clear();
    const QString owner = OwnerList::highlightedCode();
    sql::Query& q = *Data->ZQ81;
    try {
        q.close();
        // The whole work table is emptied, not only this owner's rows, so it holds a single
        // account at a time.
        q.setSql({QStringLiteral("DELETE FROM egyenleg")});
        q.execSql();
    } catch (const std::exception& e) {
        // What is left in the work table belongs to another account: no totals from it.
        voucher::tell(this, QStringLiteral("Hiba: egyenleg DELETE törlésekor"), e);
        return;
    }
    // The fee insert is the only one that sets edHkod. The fee list in showAccount joins hanyad on
    // edHkod, so that list shows fee rows only.
    const bool fees =
        fillWorkTable(owner, {QStringLiteral("INSERT INTO egyenleg (ejNevkod, edHkod, edEv, edFt)"),
                              QStringLiteral("SELECT          hNevkod,  dHkod,  dEv,  dFt"),
                              QStringLiteral("FROM dij"),
                              QStringLiteral("JOIN hanyad ON hanyad.hKOd = dij.dhKod"),
                              QStringLiteral("WHERE hNevkod = :p1")});
    // Payment rows set eKkod, ekDatum, ekKiFt and ekBizszam. TForm27's second tab later lists them
    // by a non-zero ekKiFt.
    const bool payments = fillWorkTable(
        owner,
        {QStringLiteral("INSERT INTO egyenleg (ejNevkod, eKkod, ekDatum, ekKiFt, ekBizszam)"),
         QStringLiteral("SELECT          kNevkod,  kKod,  kDatum,  kKiFt,  kBizszam"),
         QStringLiteral("FROM kifiz"), QStringLiteral("WHERE kNevkod = :p1")});
    // Runs even when an insert failed, so a partial account may be shown; m_accountOwner then
    // stays empty and the voucher is refused.
    showAccount();
    // A voucher pays only an account computed in full.
    if (fees && payments && !owner.isEmpty())
        m_accountOwner = owner;
}

// One insert into the work table in its own transaction; false when it failed (told).
bool TForm26::fillWorkTable(const QString& owner, const QStringList& insert) {
    sql::Query& q = *Data->ZQ81;
    try {
        sql::Transaction transaction(Data->ZCon1);
        q.close();
        q.clearSql();
        for (const QString& line : insert)
            q.addSql(line);
        // The owner code is held as text and bound as an integer parameter.
        q.setParamAs(QStringLiteral("p1"), sql::Kind::Integer, owner);
        q.execSql();
        transaction.commit();
        return true;
    } catch (const std::exception& e) {
        voucher::tell(this, kInsertFailed, e);
        return false;
    }
}

// The NULL amounts are zeroed first because a NULL in either column makes edFt-ekKiFt NULL, and
// SUM would drop that row from mFt3. For example, a fee row (1000.4, 0) and a payment row (0, 900)
// give mFt1 1000, mFt2 900 and mFt3 ROUND(100.4) = 100.
void TForm26::showAccount() {
    sql::Query& q = *Data->ZQ81;
    q.close();
    q.setSql({QStringLiteral("UPDATE egyenleg"), QStringLiteral("SET edFt = 0"),
              QStringLiteral("WHERE  edFt IS NULL")});
    q.execSql();
    q.setSql({QStringLiteral("UPDATE egyenleg"), QStringLiteral("SET ekKiFt = 0"),
              QStringLiteral("WHERE  ekKiFt IS NULL")});
    q.execSql();
    sql::Query& list = *Data->ZQ80;
    list.close();
    list.setSql({QStringLiteral("SELECT jNeve, edEv, edFt, tHrsz, tMuvag, hHa , hHanyada, hHanyad"),
                 QStringLiteral("FROM egyenleg"),
                 QStringLiteral("JOIN tulaj  ON tulaj.jKod  = egyenleg.ejNevkod"),
                 QStringLiteral("JOIN hanyad ON hanyad.hKod = egyenleg.edHkod"),
                 QStringLiteral("JOIN hrsz   ON hrsz.tKod   = hanyad.hHrszkod")});
    list.open();
    // Whole forints: fees are kept to four decimals, a payment is whole forints.
    q.close();
    // ZQ81 stays open on this single row, and TForm27::f_bizonylat reads mFt3 from it. No other
    // statement may run on ZQ81 between here and opening the voucher, or the voucher takes another
    // result.
    q.setSql({QStringLiteral("SELECT ROUND(SUM(edFt)) AS mFt1, SUM(ekKiFt) AS mFt2, "
                             "ROUND(sum(edFt-ekKiFt)) AS mFt3"),
              QStringLiteral("FROM egyenleg")});
    q.open();
    ui->Edit2->setText(q.fieldByName(QStringLiteral("mFt1")).asString());
    ui->Edit3->setText(q.fieldByName(QStringLiteral("mFt2")).asString());
    ui->Edit4->setText(q.fieldByName(QStringLiteral("mFt3")).asString());
}

void TForm26::Button7Click() {
    // The voucher pays the account on screen: only while its owner is the highlighted one.
    if (m_accountOwner.isEmpty() || OwnerList::highlightedCode() != m_accountOwner) {
        ui::messages().information(this, QStringLiteral("Előbb válassza ki a nevet!"));
        return;
    }
    TForm27 voucher(this);
    // When filling fails, the voucher is not shown and accountCleared stays false, so the totals
    // remain.
    if (voucher.f_bizonylat())
        ui::showModal(voucher);
    // "Nyomtatás" empties the work table whether or not the payment was recorded. Another voucher
    // therefore needs a new "Név kiválasztás" first.
    if (voucher.accountCleared()) {
        blankTotals();
        m_accountOwner.clear();
    }
}

void TForm26::blankTotals() {
    for (QLineEdit* total : {ui->Edit2, ui->Edit3, ui->Edit4})
        total->setText(QStringLiteral(" "));
}

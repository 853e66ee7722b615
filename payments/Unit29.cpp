/*
 * Runs the storno voucher for one payment. f2_bizonylat copies the highlighted ZQ70 row into the
 * edits and into the members that the storno row reuses. reversible checks without locks before
 * the window shows. "Stornózás" opens a transaction and repeats the check with FOR UPDATE. It then
 * reads the next payment code and inserts a row with the same owner, lessee and voucher number and
 * the amount from Edit4, then commits. A storno row is recognised as one with a negative amount
 * that shares its voucher number with the original.
 */
#include "Unit29.h"

#include "Amounts.h"
#include "Voucher.h"
#include "ui_Unit29.h"

#include "Windows.h"

#include "Unit2.h"
#include "conv/Conventions.h"
#include "sql/Transaction.h"
#include "ui/Dialogs.h"

#include <exception>

TForm29::TForm29(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm29>()) {
    ui->setupUi(this);
    // The window cannot shrink below its designed size.
    setMinimumSize(size());
    app::centreOnDesktop(this);
    // The payee is the owner of the reversed payment, as the payment list shows him.
    ui->DBText1->setField(Data->DSQ70, QStringLiteral("jNeve"));
    ui->DBText2->setField(Data->DSQ70, QStringLiteral("jAnyja"));
    ui->DBText3->setField(Data->DSQ70, QStringLiteral("jKod"));
    ui->DBText4->setField(Data->DSQ70, QStringLiteral("IDj"));
    voucher::onLeave(ui->Edit3, [this] { voucher::checkDate(ui->Edit3); });
    connect(ui->Button5, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { Button5Click(); }); });
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
}

TForm29::~TForm29() = default;

bool TForm29::f2_bizonylat() {
    try {
        const sql::Dataset& payment = *Data->ZQ70;
        const auto field = [&](const char* name) {
            return payment.fieldByName(QString::fromLatin1(name)).asString();
        };
        const qint32 amount = payments::wholeAmount(field("kKiFt"));
        ui->Edit1->setText(field("kBizszam"));
        ui->Edit2->setText(field("jNeve"));
        ui->Edit3->setText(field("kDatum"));
        // Negated in 64 bits, because the minimum qint32 has no 32-bit negation. For example, 1500
        // becomes "-1500".
        ui->Edit4->setText(QString::number(-static_cast<qint64>(amount)));
        ui->Edit5->setText(QStringLiteral("STORNO bizonylat. "));
        // The words are for the positive amount.
        ui->Label12->setText(payments::amountInWords(amount));
        ui->Label16->setText(voucher::address(payment));
        m_owner = field("kNevKod");
        m_lessee = field("jBERLOkod");
        m_number = field("kBizszam");
        // Kept so refusal can tell a storno row by its sign.
        m_amount = amount;
        return true;
    } catch (const std::exception&) {
        ui::messages().information(
            this,
            QStringLiteral("Hiba a kiadási pénztárbizonylat Storno-ben való megjelenitésekor!"));
        return false;
    }
}

bool TForm29::reversible() {
    const QString refused = refusal(false);
    if (refused.isEmpty())
        return true;
    ui::messages().information(this, refused);
    return false;
}

// Why the payment may not be reversed; empty when it may. Locked, the storno rows of its voucher
// number stay as read until the caller's transaction ends.
QString TForm29::refusal(bool locked) {
    // Only a negative amount is refused here; a zero amount goes on to the count.
    if (m_amount < 0)
        return QStringLiteral("Storno tétel nem stornózható!");
    sql::Query& q = *Data->ZQ71;
    q.close();
    // Counts the negative rows with this voucher number. A storno row takes its original's number,
    // so any such row means the payment was already reversed.
    q.setSql({QStringLiteral("SELECT COUNT(*) AS db FROM kifiz"),
              locked ? QStringLiteral("WHERE kBizszam = :p1 AND kKiFt < 0 FOR UPDATE")
                     : QStringLiteral("WHERE kBizszam = :p1 AND kKiFt < 0")});
    q.setParamAs(QStringLiteral("p1"), sql::Kind::Integer, m_number);
    q.open();
    if (q.fieldByName(QStringLiteral("db")).asInteger() > 0)
        return QStringLiteral("Ez a kifizetés már stornózva van!");
    return {};
}

// "Stornózás": the storno row in one transaction with its code read there; a refused payment
// writes nothing. The selection window reloads its list when this closes accepted.
void TForm29::Button5Click() {
    try {
        sql::Transaction transaction(Data->ZCon1, QStringLiteral("kifiz"));
        // Checked again inside the transaction with the locked query, so the check and the insert
        // belong to the same transaction.
        const QString refused = refusal(true);
        if (!refused.isEmpty()) {
            ui::messages().information(this, refused);
            // Rejected, so the selection window does not reload its list.
            reject();
            return;
        }
        const QString code = voucher::nextPaymentCode(*Data->ZQ71);
        voucher::insertPayment(
            *Data->ZQ71, {code, m_lessee, m_owner, conv::textToDate(ui->Edit3->text()),
                          payments::wholeAmount(ui->Edit4->text()), m_number, ui->Edit5->text()});
        transaction.commit();
    } catch (const std::exception& e) {
        voucher::tell(this, QStringLiteral("Hiba: Storno, INSERT-append a kifiz-ben "), e);
    }
    accept();
}

/*
 * Runs the expense cash voucher opened from the payment window. f_bizonylat fills the name,
 * today's date and the balance, which it reads as mFt3 from the totals row the payment window left
 * in ZQ81. On show, the next voucher number is read without a lock as a preview. "Nyomtatás" goes
 * through recordPayment: inside one transaction it re-reads the number and the next payment code
 * with locks, prepares the Lista11.frf voucher, inserts the kifiz row and commits. Only then is
 * the voucher shown. The work table is emptied afterwards and the dialog accepted. The second tab
 * lists the payment rows of the work table.
 */
#include "Unit27.h"

#include "Amounts.h"
#include "Voucher.h"
#include "ui_Unit27.h"

#include "Windows.h"

#include "Nyomtat.h"
#include "Unit2.h"
#include "conv/Conventions.h"
#include "sql/Transaction.h"
#include "ui/Dialogs.h"

#include <QShowEvent>
#include <exception>

TForm27::TForm27(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm27>()) {
    ui->setupUi(this);
    app::fixDialog(this, 600, 430);
    ui->PageControl1->setCurrentIndex(0);
    // Bound to DSQ30, so these fields follow the owner highlighted in the owner list.
    ui->DBText1->setField(Data->DSQ30, QStringLiteral("jNeve"));
    ui->DBText2->setField(Data->DSQ30, QStringLiteral("jAnyja"));
    ui->DBText3->setField(Data->DSQ30, QStringLiteral("jKod"));
    ui->DBText4->setField(Data->DSQ30, QStringLiteral("IDj"));
    ui->DBGrid2->setDataSource(Data->DS82,
                               {{QStringLiteral("jNeve"), QStringLiteral("Neve"), 160},
                                {QStringLiteral("ekDatum"), QStringLiteral("Kelte")},
                                {QStringLiteral("ekKiFt"), QStringLiteral("Kifizetve Ft")},
                                {QStringLiteral("ekBizszam"), QStringLiteral("Bizonylatszám")},
                                {QStringLiteral("ekKod"), QStringLiteral("Kód")}});
    ui->DBNavigator1->setDataSource(Data->DS82);
    // The date is checked when the focus leaves the edit.
    voucher::onLeave(ui->Edit3, [this] { voucher::checkDate(ui->Edit3); });
    // Editing the amount updates its words when the focus leaves the edit.
    voucher::onLeave(ui->Edit4, [this] { Edit4Exit(); });
    // Every tab change reloads the list, including a change back to the first tab.
    connect(ui->PageControl1, &QTabWidget::currentChanged, this,
            [this] { ui::guarded(this, [this] { PageControl1Change(); }); });
    connect(ui->Button5, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { Button5Click(); }); });
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
}

TForm27::~TForm27() = default;

bool TForm27::f_bizonylat() {
    try {
        const sql::Dataset& owner = *Data->ZQ30;
        ui->Edit2->setText(owner.fieldByName(QStringLiteral("jNeve")).asString());
        ui->Edit3->setText(conv::dateToText(QDate::currentDate()));
        // ZQ81 must still stand on the totals row of TForm26::showAccount.
        ui->Edit4->setText(Data->ZQ81->fieldByName(QStringLiteral("mFt3")).asString());
        ui->Label12->setText(payments::amountInWords(payments::wholeAmount(ui->Edit4->text())));
        ui->Label16->setText(voucher::address(owner));
        return true;
    } catch (const std::exception&) {
        ui::messages().information(
            this,
            QStringLiteral("Hiba a kiadási pénztárbizonylat Edit-ben való megjelenitésekor!"));
        return false;
    }
}

void TForm27::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // This number is only a preview. recordPayment reads it again under lock, so it can grow if
    // another payment is recorded meanwhile; Edit1 is then updated to the stored number.
    if (!event->spontaneous())
        ui::guarded(this,
                    [this] { ui->Edit1->setText(voucher::nextVoucherNumber(*Data->ZQ71, false)); });
}

void TForm27::Edit4Exit() {
    ui->Label12->setText(payments::amountInWords(payments::wholeAmount(ui->Edit4->text())));
}

void TForm27::PageControl1Change() {
    sql::Query& q = *Data->ZQ82;
    q.close();
    q.setSql({QStringLiteral("SELECT jNeve, ekDatum, ekKiFt, ekBizszam, ekKod"),
              QStringLiteral("FROM egyenleg"),
              QStringLiteral("JOIN tulaj  ON tulaj.jKod  = egyenleg.ejNevkod"),
              QStringLiteral("WHERE ekKiFt <> 0")});
    q.open();
}

// "Nyomtatás": the voucher is prepared and the payment recorded in one transaction, so the number
// printed is the number stored; the voucher is shown only once the payment is recorded.
void TForm27::Button5Click() {
    // The amount comes from Edit4 as edited, not from the computed balance.
    const qint32 amount = payments::wholeAmount(ui->Edit4->text());
    std::optional<report::Prepared> document = recordPayment(amount);
    if (document)
        reports::showPrepared(std::move(*document), this);
    // Runs whether or not the payment was recorded, so the payment window's account is always
    // dropped.
    emptyWorkTable();
    accept();
}

// Returns the prepared voucher of the recorded payment, or nothing when the record failed (told).
// A voucher that cannot be prepared throws, and nothing is recorded.
std::optional<report::Prepared> TForm27::recordPayment(qint32 amount) {
    const QString recordFailed = QStringLiteral("Hiba: Újban, INSERT-append a kifiz-ben ");
    // Held in an optional so the transaction can be opened inside the first try and still be
    // committed in the second.
    std::optional<sql::Transaction> transaction;
    QString number;
    QString code;
    try {
        transaction.emplace(Data->ZCon1, QStringLiteral("kifiz"));
        // Read with the lock so that the number printed is the number inserted.
        number = voucher::nextVoucherNumber(*Data->ZQ71, true);
        code = voucher::nextPaymentCode(*Data->ZQ71);
    } catch (const std::exception& e) {
        voucher::tell(this, recordFailed, e);
        return std::nullopt;
    }
    ui->Edit1->setText(number);
    setReportVariables(number, amount);
    report::Prepared document = reports::prepareReport(QStringLiteral("Lista11.frf"));
    try {
        const sql::Dataset& owner = *Data->ZQ30;
        voucher::insertPayment(
            *Data->ZQ71, {code, owner.fieldByName(QStringLiteral("jBerlokod")).asString(),
                          owner.fieldByName(QStringLiteral("jKod")).asString(),
                          conv::textToDate(ui->Edit3->text()), amount, number, ui->Edit5->text()});
        transaction->commit();
    } catch (const std::exception& e) {
        voucher::tell(this, recordFailed, e);
        return std::nullopt;
    }
    return document;
}

// The printed amount and its words use cashRounded(amount), while insertPayment stores the
// unrounded amount.
void TForm27::setReportVariables(const QString& number, qint32 amount) const {
    const qint32 cash = payments::cashRounded(amount);
    reports::setVariable(QStringLiteral("v_bszam"), number);
    reports::setVariable(QStringLiteral("v_kelt"), ui->Edit3->text());
    reports::setVariable(QStringLiteral("v_nev"), ui->Edit2->text());
    reports::setVariable(QStringLiteral("v_kif"), QString::number(cash));
    reports::setVariable(QStringLiteral("v_azaz"), payments::amountInWords(cash));
    reports::setVariable(QStringLiteral("v_szoveg"), ui->Edit5->text());
    reports::setVariable(QStringLiteral("v_db"), ui->Edit6->text());
}

// The flag is set even when the DELETE fails; the header comment states the reason.
void TForm27::emptyWorkTable() {
    try {
        sql::Query& q = *Data->ZQ80;
        q.close();
        q.setSql({QStringLiteral("DELETE FROM egyenleg")});
        q.execSql();
    } catch (const std::exception& e) {
        voucher::tell(this, QStringLiteral("Hiba: egyenleg DELETE törlésekor"), e);
    }
    m_accountCleared = true;
}

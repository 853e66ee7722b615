// What the expense cash voucher and the storno voucher share: leaving an edit, the date check,
// the payee's address, and the payment row they write into kifiz.
#pragma once

#include <QDate>
#include <QString>
#include <exception>
#include <functional>

class QLineEdit;
class QWidget;

namespace sql {
class Connection;
class Dataset;
class Query;
} // namespace sql

namespace voucher {

// Runs `check` after the operator has left the edit for another control of its window (not when
// the window itself loses the focus). It runs once the focus has settled, never inside the move.
void onLeave(QLineEdit* edit, std::function<void()> check);

// "Leaving Kelt:": a text that is no date shows "Hibás dátum!" and the focus goes back.
void checkDate(QLineEdit* edit);

// "jIrszam jHelyseg jUtca" of the current row.
QString address(const sql::Dataset& owner);

// The next voucher number: the greatest kBizszam plus 1, 1 on an empty table. With `locked` the
// read runs inside the caller's transaction and holds the number until that ends.
QString nextVoucherNumber(sql::Query& slot, bool locked);
// The next payment code: the greatest kKod plus 1 (1 on an empty table), read locked inside the
// caller's transaction.
QString nextPaymentCode(sql::Query& slot);

// A kifiz row as the vouchers write it; texts are bound by their column's kind.
struct PaymentRow {
    QString code;   // kKod
    QString lessee; // kBerlokod
    QString owner;  // kNevKod
    QDate date;     // kDatum
    qint32 amount;  // kKiFt
    QString number; // kBizszam
    QString text;   // kSzoveg
};
void insertPayment(sql::Query& slot, const PaymentRow& row);

// A failure the window tells: the register's text, then the reason on a line of its own.
void tell(QWidget* parent, const QString& text, const std::exception& reason);

} // namespace voucher

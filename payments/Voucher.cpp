/*
 * Gives the voucher windows shared helpers. One checks an edit when the focus leaves it. Others
 * check a date, build an address line and read the next voucher number and payment code as the
 * next code after the MAX in kifiz. Further helpers insert one kifiz row through a caller's query
 * slot and report an exception in a message box. The locked readers use FOR UPDATE, so they belong
 * inside the caller's transaction.
 */
#include "Voucher.h"

#include "EntryDialog.h"

#include "conv/Conventions.h"
#include "sql/Connection.h"
#include "sql/Dataset.h"
#include "sql/Query.h"
#include "ui/Dialogs.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <exception>

namespace voucher {
namespace {

// The watcher has the edit as its parent, so it is deleted with the edit and needs no other owner.
class LeaveWatcher : public QObject {
public:
    LeaveWatcher(QLineEdit* edit, std::function<void()> check)
        : QObject(edit), m_edit(edit), m_check(std::move(check)) {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_edit && event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // The window losing the focus (a box, another program, a popup) is no leaving.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                QPointer<QLineEdit> edit(m_edit);
                // Deferred to the event loop so the check runs after the focus change has
                // finished. Its message box and setFocus then act on the new focus. The QPointer
                // and the edit as context stop the call once the edit is gone.
                QTimer::singleShot(0, m_edit, [edit, check = m_check] {
                    // A window closed by the click that took the focus asks nothing any more.
                    if (edit && edit->isVisible())
                        ui::guarded(edit->window(), check);
                });
            }
        }
        // Always false, so the edit still receives its own FocusOut.
        return false;
    }

private:
    QLineEdit* m_edit;
    std::function<void()> m_check;
};

} // namespace

void onLeave(QLineEdit* edit, std::function<void()> check) {
    // Owned by the edit through its parent, not by the caller.
    new LeaveWatcher(edit, std::move(check));
}

void checkDate(QLineEdit* edit) {
    try {
        // The converted date is discarded; only whether the text converts matters.
        conv::textToDate(edit->text());
    } catch (const conv::ConversionError&) {
        ui::messages().information(edit->window(), QStringLiteral("Hibás dátum!"));
        // The focus goes back to the edit, so leaving it again repeats the check.
        edit->setFocus();
    }
}

QString address(const sql::Dataset& owner) {
    return owner.fieldByName(QStringLiteral("jIrszam")).asString() + QLatin1Char(' ') +
           owner.fieldByName(QStringLiteral("jHelyseg")).asString() + QLatin1Char(' ') +
           owner.fieldByName(QStringLiteral("jUtca")).asString();
}

// The unlocked form serves as a preview shown on screen. The locked form is for a number that is
// stored in the same transaction.
QString nextVoucherNumber(sql::Query& slot, bool locked) {
    slot.close();
    slot.setSql({locked ? QStringLiteral("SELECT MAX(kBizszam) AS kBizszam FROM kifiz FOR UPDATE")
                        : QStringLiteral("SELECT MAX(kBizszam) AS kBizszam FROM kifiz")});
    slot.open();
    return app::nextCode(slot.fieldByName(QStringLiteral("kBizszam")).asString());
}

QString nextPaymentCode(sql::Query& slot) {
    slot.close();
    // Always locked, so the caller must hold a transaction on the connection, as both voucher
    // windows do.
    slot.setSql({QStringLiteral("SELECT MAX(kKod) AS kKod FROM kifiz FOR UPDATE")});
    slot.open();
    return app::nextCode(slot.fieldByName(QStringLiteral("kKod")).asString());
}

void insertPayment(sql::Query& slot, const PaymentRow& row) {
    slot.close();
    slot.setSql(
        {QStringLiteral("INSERT INTO kifiz ( kKod, kBerlokod, kNevKod, kDatum, kKiFt, kBizszam, "
                        "kSzoveg )"),
         QStringLiteral("VALUES         (  :p1,       :p2,     :p3,    :p4,   :p5,      "
                        ":p6,    :p7  )")});
    // The codes and the voucher number are held as text and bound as integer parameters.
    slot.setParamAs(QStringLiteral("p1"), sql::Kind::Integer, row.code);
    slot.setParamAs(QStringLiteral("p2"), sql::Kind::Integer, row.lessee);
    slot.setParamAs(QStringLiteral("p3"), sql::Kind::Integer, row.owner);
    slot.setParamDate(QStringLiteral("p4"), row.date);
    slot.setParamInteger(QStringLiteral("p5"), row.amount);
    slot.setParamAs(QStringLiteral("p6"), sql::Kind::Integer, row.number);
    slot.setParamText(QStringLiteral("p7"), row.text);
    slot.execSql();
}

void tell(QWidget* parent, const QString& text, const std::exception& reason) {
    // The message is the caller's text with the exception's what() on a new line.
    ui::messages().information(parent, text + QLatin1Char('\n') + QString::fromUtf8(reason.what()));
}

} // namespace voucher

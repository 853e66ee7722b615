// "Stornó" — the storno voucher: a read-only copy of one payment's voucher with the amount
// negated; "Stornózás" records the storno row.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TForm29;
}

class TForm29 : public QDialog {
    Q_OBJECT
public:
    explicit TForm29(QWidget* parent = nullptr);
    ~TForm29() override;

    // Fills the voucher from the highlighted payment of ZQ70 and its owner; false (told) when that
    // fails, and the voucher is then not shown.
    bool f2_bizonylat();
    // False (told) when the payment may not be reversed: a storno row itself, or a payment whose
    // voucher number already has a storno row.
    bool reversible();

private:
    void Button5Click();
    QString refusal(bool locked);

    std::unique_ptr<Ui::TForm29> ui;
    // The reversed payment: the storno row takes its owner and voucher number.
    QString m_owner;
    QString m_lessee;
    QString m_number;
    qint32 m_amount = 0;
};

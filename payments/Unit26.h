// "Kifizetés" — the payment window: an owner's account and the voucher that pays it.
#pragma once

#include <QDialog>
#include <memory>

class OwnerList;

namespace Ui {
class TForm26;
}

class TForm26 : public QDialog {
    Q_OBJECT
public:
    explicit TForm26(QWidget* parent = nullptr);
    ~TForm26() override;

    // "Név kiválasztás": the highlighted owner's fees and payments into the work table, the fee
    // list and the three totals.
    void f_egyenleg();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool fillWorkTable(const QString& owner, const QStringList& insert);
    void showAccount();
    void Button7Click();
    void blankTotals();

    std::unique_ptr<Ui::TForm26> ui;
    std::unique_ptr<OwnerList> m_owners;
    // The owner whose account the work table and the totals hold; empty when there is none.
    QString m_accountOwner;
};

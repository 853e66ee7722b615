// "Pénztárbizonylat" — the expense cash voucher: prints one payment and records it in kifiz.
#pragma once

#include "report/Prepared.h"

#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class TForm27;
}

class TForm27 : public QDialog {
    Q_OBJECT
public:
    explicit TForm27(QWidget* parent = nullptr);
    ~TForm27() override;

    // Fills the voucher from the owner highlighted in the payment window and the balance of its
    // last account; false (told) when that fails, and the voucher is then not shown.
    bool f_bizonylat();
    // True once "Nyomtatás" has run: the work table is emptied (or tried), so the payment window's
    // account is gone whether the payment was recorded or not.
    bool accountCleared() const { return m_accountCleared; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Button5Click();
    void Edit4Exit();
    void PageControl1Change();
    std::optional<report::Prepared> recordPayment(qint32 amount);
    void setReportVariables(const QString& number, qint32 amount) const;
    void emptyWorkTable();

    std::unique_ptr<Ui::TForm27> ui;
    bool m_accountCleared = false;
};

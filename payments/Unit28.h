// "Kifizetés storno" — choose an owner, list the owner's payments and reverse one by storno.
#pragma once

#include <QDialog>
#include <memory>

class OwnerList;

namespace Ui {
class TForm28;
}

class TForm28 : public QDialog {
    Q_OBJECT
public:
    explicit TForm28(QWidget* parent = nullptr);
    ~TForm28() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Button1Click();
    void Button7Click();
    void listPayments(const QString& owner);

    std::unique_ptr<Ui::TForm28> ui;
    std::unique_ptr<OwnerList> m_owners;
    // Set by "Név kiválasztás": the payment list is this window's, of that owner.
    bool m_listed = false;
    QString m_listedOwner;
};

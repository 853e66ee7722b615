// "Tulajdonos" — the owner query: for one year every owner with a fee with his total area and
// fee, and the shares of the marked owner with their areas, fees and totals.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class RowFollower;

namespace Ui {
class TForm14;
}

class TForm14 : public QDialog {
    Q_OBJECT
public:
    explicit TForm14(QWidget* parent = nullptr);
    ~TForm14() override;

    // The marked owner's total area and fee of the list's year into Edit3 and Edit4 and into the
    // report variables nev_ossz_ha and nev_ossz_Ft.
    void f_nevosszes();

protected:
    // Runs the opening steps when the window is opened (not when the window system shows it
    // again).
    void showEvent(QShowEvent* event) override;

private:
    void openingSteps();
    // The owner list of the year in Edit5, by name; the shares follow its first owner.
    void readOwners();
    // The marked owner's shares of the list's year into ZQ10, and his totals.
    void showShares();
    void Button5Click(); // "Nyomtat"

    std::unique_ptr<Ui::TForm14> ui;
    RowFollower* m_follower = nullptr;
    QString m_year; // the year the owner list was read for
};

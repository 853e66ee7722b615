// "Település" — the settlement query: for one settlement and year the total area and fee of the
// shares on its lots, its owners with theirs, and the marked owner's shares there.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class RowFollower;

namespace Ui {
class TForm15;
}

class TForm15 : public QDialog {
    Q_OBJECT
public:
    explicit TForm15(QWidget* parent = nullptr);
    ~TForm15() override;

    // The marked owner's total area and fee within the settlement and year of the lists into
    // Edit3 and Edit4.
    void f_nevosszes1();

protected:
    // Runs the opening steps when the window is opened (not when the window system shows it
    // again).
    void showEvent(QShowEvent* event) override;

private:
    void openingSteps();
    void Button1Click(); // "Kiválaszt"
    // The marked owner's shares in the settlement and year of the lists into ZQ10, and his
    // totals.
    void showShares();
    void Button5Click(); // "Nyomtat"

    std::unique_ptr<Ui::TForm15> ui;
    RowFollower* m_follower = nullptr;
    // The settlement and year of the last "Kiválaszt": what the lists and totals show.
    QString m_settlement;
    QString m_year;
};

// "HRSZ" — the lot query: every lot, the shares of the marked lot with their owners and the lot
// total, and the total area of all lots.
#pragma once

#include <QDialog>
#include <memory>

class RowFollower;

namespace Ui {
class TForm13;
}

namespace app {
class ColumnSort;
}

class TForm13 : public QDialog {
    Q_OBJECT
public:
    explicit TForm13(QWidget* parent = nullptr);
    ~TForm13() override;

    // The lot total of the current lot of ZQ20 into Edit3.
    void f2_reszosszes();

protected:
    // Runs the opening steps when the window is opened (not when the window system shows it
    // again).
    void showEvent(QShowEvent* event) override;

private:
    void openingSteps();
    // The lot list again, ordered by that ORDER BY line; the shares follow its first lot.
    void readLots(const QString& orderBy);
    // The shares of the current lot into ZQ10 and its total.
    void showShares();
    void DBGrid1TitleClick(const QString& title);
    void Button5Click(); // "Nyomtat"

    std::unique_ptr<Ui::TForm13> ui;
    std::unique_ptr<app::ColumnSort> m_sort;
    RowFollower* m_follower = nullptr;
};

// "Művelési díj" — the fee per hectare of each cultivation branch; computes every share's fee.
#pragma once

#include <QDialog>
#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class TForm24;
}

class TForm24 : public QDialog {
    Q_OBJECT
public:
    explicit TForm24(QWidget* parent = nullptr);
    ~TForm24() override;

protected:
    // Loads the branches and fills the grid when the window is opened.
    void showEvent(QShowEvent* event) override;

private:
    // A branch as loaded: grid row i + 1 belongs to entry i. A lot without a branch gives a row
    // with an empty name whose rate reaches no share.
    struct Branch {
        QString name;
        bool missing = false;
    };

    void FormShow();
    void Button5Click();
    // The rate of every row as a number text, in row order; on the first rate that is not a
    // number shows the refusal, puts the focus on its cell and returns nothing.
    std::optional<std::vector<QString>> checkedRates();

    std::unique_ptr<Ui::TForm24> ui;
    std::vector<Branch> m_branches;
};

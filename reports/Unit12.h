// "Jogosult név szerinti lista" — the lease list of a year: every owner with a fee that year, by
// name, with his area and fee, and the grand totals.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TForm12;
}

class TForm12 : public QDialog {
    Q_OBJECT
public:
    explicit TForm12(QWidget* parent = nullptr);
    ~TForm12() override;

private:
    void Button2Click(); // "Nyomtat"

    std::unique_ptr<Ui::TForm12> ui;
};

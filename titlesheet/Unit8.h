// "Tulajdoni lap" — the title sheet: one lot with its ownership shares and their total.
#pragma once

#include "DbWidgets.h"

#include <QDialog>
#include <memory>
#include <vector>

class QPushButton;

namespace sql {
class DataSource;
class Query;
} // namespace sql

namespace Ui {
class TForm8;
}

class TForm8 : public QDialog {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);
    ~TForm8() override;

    // The lot total of the current lot of ZQ20 into Edit3, and the sum of its fractions into
    // Edit4 (red when it is not exactly one whole).
    void f_reszosszes();
    // The share list statement: the shares of the current lot of ZQ20 with their lot and owner,
    // by owner name, opened in `slot`.
    static void openShareList(sql::Query& slot);
    // The columns of a grid over the share list.
    static std::vector<app::GridColumn> shareColumns();
    // The owner page of a window over the share list: DBText10 ... DBText19 of `form` show the
    // owner of the current share of `source`.
    static void bindOwnerPage(QWidget* form, sql::DataSource* source);
    // The lot total of the current lot of ZQ20 (read in ZQ13): the sum of the areas of all its
    // shares, also those whose owner is gone; no value when it has none.
    static QVariant lotArea();
    // The title sheet copy of the current lot of ZQ20: the lot into ZQ23, its shares into ZQ12,
    // previewed from "Lista4.frf".
    static void printTitleSheet(QWidget* parent);

protected:
    // Runs the opening steps when the window is opened (not when the window system shows it
    // again).
    void showEvent(QShowEvent* event) override;

private:
    void openingSteps();
    void Button3Click(); // "HRSZ választás"
    void Button1Click(); // "Új"
    void Button7Click(); // "Módosít"
    void Button8Click(); // "Töröl"
    void Button5Click(); // "Nyomtat"
    void showFractionSum();
    void onClick(QPushButton* button, void (TForm8::*handler)());

    std::unique_ptr<Ui::TForm8> ui;
};

// "Tulajdoni lap" — the title sheet: one lot with its ownership shares and their total.
#pragma once

#include <QDialog>
#include <memory>

class QPushButton;

namespace sql {
class Query;
}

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

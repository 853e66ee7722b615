// "Napi kiadási pénztár jelentés" — the daily cash report: a day's payments as recorded and as
// paid out in cash, with both totals, and its print.
#pragma once

#include <QDate>
#include <QDialog>
#include <memory>

namespace Ui {
class TForm34;
}

class TForm34 : public QDialog {
    Q_OBJECT
public:
    explicit TForm34(QWidget* parent = nullptr);
    ~TForm34() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Button1Click();
    void DateTimePicker1Change();
    void Button7Click();
    QDate cashDay() const;
    void recordedTotal();
    void listDay(bool withCash);

    std::unique_ptr<Ui::TForm34> ui;
};

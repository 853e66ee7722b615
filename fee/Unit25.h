// "Előírás" — the yearly prescription: one fee row of the year for every share, or its revocation.
#pragma once

#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class TForm25;
}

class TForm25 : public QDialog {
    Q_OBJECT
public:
    explicit TForm25(QWidget* parent = nullptr);
    ~TForm25() override;

    enum class Made { Written, YearTaken };
    // The year's rows, one per share, written in one transaction; a year that has rows already
    // is left alone.
    static Made prescribe(const QString& year);
    // Deletes every row of the year.
    static void revoke(const QString& year);

protected:
    // Opens both lists when the window is opened.
    void showEvent(QShowEvent* event) override;

private:
    void openShareList();
    void openPrescriptionList();
    void Button2Click();
    void Button5Click();
    // The year of Edit1, or nothing after the refusal "Hibás év!".
    std::optional<QString> checkedYear();

    std::unique_ptr<Ui::TForm25> ui;
};

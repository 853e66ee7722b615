// "Bérlö adatai" — the lessee's record, whose name, address and tax number head every printed
// list. "OK" stores what was typed; "Mégsem" leaves without storing.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TForm10;
}

class TForm10 : public QDialog {
    Q_OBJECT
public:
    explicit TForm10(QWidget* parent = nullptr);
    ~TForm10() override;

    // "Mégsem", the close box and Esc: what was typed is dropped.
    void reject() override;

private:
    void Button1Click();

    std::unique_ptr<Ui::TForm10> ui;
};

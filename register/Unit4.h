// "Helyrajzi szám" — the lot register; also the lot picker of the title sheet.
#pragma once

#include "RegisterWindow.h"

#include <memory>

namespace Ui {
class TForm4;
}

class TForm4 : public RegisterWindow {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);
    ~TForm4() override;

private:
    void Button1Click() override;
    void Button2Click() override;
    void Button3Click() override;
    void Button4Click() override;
    QString highlightedLot() const;

    std::unique_ptr<Ui::TForm4> ui;
};

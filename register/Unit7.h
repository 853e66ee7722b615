// "Tulajdonos" — the owner register; also the owner picker of the share entry dialog.
#pragma once

#include "RegisterWindow.h"

#include <memory>

namespace Ui {
class TForm7;
}

class TForm7 : public RegisterWindow {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);
    ~TForm7() override;

protected:
    void openingSteps() override;

private:
    void Button1Click() override;
    void Button2Click() override;
    void Button3Click() override;
    void Button4Click() override;
    QString highlightedOwner() const;

    std::unique_ptr<Ui::TForm7> ui;
};

// "Meghatalmazó kiválasztása" — the principal picker: the chosen owner's shares become powers of
// the current agent.
#pragma once

#include "OwnerPicker.h"

#include <memory>

namespace Ui {
class TForm23;
}

class TForm23 : public OwnerPicker {
    Q_OBJECT
public:
    explicit TForm23(QWidget* parent = nullptr);
    ~TForm23() override;

private:
    void Button1Click() override;

    std::unique_ptr<Ui::TForm23> ui;
};

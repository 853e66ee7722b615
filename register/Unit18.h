// "Tulajdonos" — the owner table editor (opens locked; the unlock letter makes it writable).
#pragma once

#include "RawEditor.h"

#include <memory>

namespace Ui {
class TForm18;
}

class TForm18 : public RawEditor {
    Q_OBJECT
public:
    explicit TForm18(QWidget* parent = nullptr);
    ~TForm18() override;

private:
    std::unique_ptr<Ui::TForm18> ui;
};

// "Dij" — the fee table viewer (browses only).
#pragma once

#include "RawEditor.h"

#include <memory>

namespace Ui {
class TForm30;
}

class TForm30 : public RawEditor {
    Q_OBJECT
public:
    explicit TForm30(QWidget* parent = nullptr);
    ~TForm30() override;

private:
    std::unique_ptr<Ui::TForm30> ui;
};

// "Meghatalmazás" — the power-of-attorney table viewer (browses only).
#pragma once

#include "RawEditor.h"

#include <memory>

namespace Ui {
class TForm32;
}

class TForm32 : public RawEditor {
    Q_OBJECT
public:
    explicit TForm32(QWidget* parent = nullptr);
    ~TForm32() override;

private:
    std::unique_ptr<Ui::TForm32> ui;
};

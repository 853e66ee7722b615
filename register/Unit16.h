// "Hányad" — the share table editor (opens locked; the unlock letter makes it writable).
#pragma once

#include "RawEditor.h"

#include <memory>

namespace Ui {
class TForm16;
}

class TForm16 : public RawEditor {
    Q_OBJECT
public:
    explicit TForm16(QWidget* parent = nullptr);
    ~TForm16() override;

private:
    std::unique_ptr<Ui::TForm16> ui;
};

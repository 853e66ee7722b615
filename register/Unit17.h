// "HRSZ" — the lot table editor (opens locked; the unlock letter makes it writable).
#pragma once

#include "RawEditor.h"

#include <memory>

namespace Ui {
class TForm17;
}

class TForm17 : public RawEditor {
    Q_OBJECT
public:
    explicit TForm17(QWidget* parent = nullptr);
    ~TForm17() override;

private:
    std::unique_ptr<Ui::TForm17> ui;
};

// "Kifizetés" — the payment table viewer (browses only).
#pragma once

#include "RawEditor.h"

#include <memory>

namespace Ui {
class TForm33;
}

class TForm33 : public RawEditor {
    Q_OBJECT
public:
    explicit TForm33(QWidget* parent = nullptr);
    ~TForm33() override;

private:
    std::unique_ptr<Ui::TForm33> ui;
};

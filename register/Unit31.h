// "Egyenleg" — the balance table viewer (browses only).
#pragma once

#include "RawEditor.h"

#include <memory>

namespace Ui {
class TForm31;
}

class TForm31 : public RawEditor {
    Q_OBJECT
public:
    explicit TForm31(QWidget* parent = nullptr);
    ~TForm31() override;

private:
    std::unique_ptr<Ui::TForm31> ui;
};

// "Új meghatalmazott kiválasztása " — the new-agent picker: the chosen owner becomes an agent of
// his own shares.
#pragma once

#include "OwnerPicker.h"

#include <memory>

namespace Ui {
class TForm22;
}

namespace app {
class ColumnSort;
}

class TForm22 : public OwnerPicker {
    Q_OBJECT
public:
    explicit TForm22(QWidget* parent = nullptr);
    ~TForm22() override;

private:
    void Button1Click() override;
    void DBGrid1TitleClick(const QString& title);

    std::unique_ptr<Ui::TForm22> ui;
    std::unique_ptr<app::ColumnSort> m_sort;
};

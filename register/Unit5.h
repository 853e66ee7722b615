// "Helyrajzi szám bevitel" — the lot entry dialog: a new lot or a change of the highlighted lot.
#pragma once

#include "EntryDialog.h"

#include <QDialog>
#include <memory>

namespace sql {
class Query;
}

namespace Ui {
class TForm5;
}

class TForm5 : public QDialog {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);
    ~TForm5() override;

    // Fills the edits from the current lot of ZQ20 for a change; false when that failed.
    bool f_hrsz();

private:
    void Button1Click();
    bool denominatorIsWhole();
    static QString highestCode();
    void insertLot(const QString& code) const;
    void replaceLot() const;
    static void rereadList();

    std::unique_ptr<Ui::TForm5> ui;
    std::unique_ptr<app::EntryDialog> m_entry;
};

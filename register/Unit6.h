// "Tulajdonos bevitel" — the owner entry dialog: a new owner or a change of the highlighted owner.
#pragma once

#include "EntryDialog.h"

#include <QDialog>
#include <memory>

namespace sql {
class Query;
}

namespace Ui {
class TForm6;
}

class TForm6 : public QDialog {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);
    ~TForm6() override;

    // Fills the edits from the current owner of ZQ30 for a change; false when that failed.
    bool f_tulaj();

private:
    void Button1Click();
    static QString highestCode();
    void insertOwner(const QString& code) const;
    void replaceOwner() const;
    static void rereadList();

    std::unique_ptr<Ui::TForm6> ui;
    std::unique_ptr<app::EntryDialog> m_entry;
};

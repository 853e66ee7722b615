// "Tulajdoni hányad" — the share entry dialog: a new share of the title sheet's lot or a change
// of the marked share, with its computed area and AK.
#pragma once

#include "EntryDialog.h"

#include <QDialog>
#include <memory>

namespace sql {
class Dataset;
class Query;
} // namespace sql

namespace Ui {
class TForm9;
}

class TForm9 : public QDialog {
    Q_OBJECT
public:
    // Takes its mode and caption from g_entry_caption now, and keeps them until it closes.
    explicit TForm9(QWidget* parent = nullptr);
    ~TForm9() override;

    // Fills the dialog from the current share of ZQ10 for a change; false when that failed (the
    // dialog is then not shown).
    bool f_hanyad();

protected:
    // Runs the opening steps when the dialog is opened.
    void showEvent(QShowEvent* event) override;

private:
    void openingSteps();
    void Button1Click(); // "Név választás"
    void Button2Click(); // "OK"
    void Edit4Exit();    // leaving the numerator or the denominator
    void Edit8Edited();  // the operator types a name: the chosen owner no longer holds
    bool shareIsSound();
    // Share area and AK from the fraction and the lot; cleared while the fraction has none.
    void computeFigures();
    void showOwner(const sql::Dataset& owners);
    void clearOwner();
    static QString highestCode();
    void insertShare(const QString& code);
    void replaceShare();
    void bindFigures(sql::Query& statement) const;

    std::unique_ptr<Ui::TForm9> ui;
    std::unique_ptr<app::EntryDialog> m_entry;
    double m_area = 0; // the figures shown in Edit13 and Edit14, as stored
    double m_ak = 0;
    QString m_fee; // the changed share's hDij, kept by the replace
};

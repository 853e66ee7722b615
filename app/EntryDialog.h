// The mode and save sequence shared by the lot, owner and share entry dialogs.
#pragma once

#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QDialog;
class QLineEdit;

namespace sql {
class Dataset;
class Query;
} // namespace sql

namespace app {

struct RequiredField {
    QLineEdit* edit;
    QString message; // e.g. "Üres helyrajzi szám!"
};

// An edit and the field of the current row it shows.
using EditField = std::pair<QLineEdit*, QString>;

// Executes one statement text through a slot ("START TRANSACTION", "COMMIT", "ROLLBACK").
void execute(sql::Query& slot, const QString& statement);

// The code of a new row: the highest code read as text plus 1; an empty table starts at 1.
QString nextCode(const QString& highestCode);

class EntryDialog {
public:
    struct Texts {
        QString newMode;      // g_entry_caption of the new mode, e.g. "Új HRSZ"
        QString generalError; // reading the highest code or opening the transaction failed
        QString newError;     // the insert failed
        QString changeError;  // the replace failed
    };
    // What the dialog itself does; the SQL stays in the dialog.
    struct Steps {
        std::function<QString()> highestCode;       // new mode: the last code, as text
        std::function<void(const QString&)> insert; // new mode: insert with this code, set key
        std::function<void()> replace;              // change mode: replace the row, set key
        std::function<void()> reread;               // re-read and position the list
    };

    EntryDialog(QDialog* dialog, sql::Query& transactionSlot, Texts texts,
                std::vector<RequiredField> required);

    bool isNewMode() const;
    // Copies the current row into the edits and sets the caption from g_entry_caption. On a
    // failure shows `errorText` and returns false: the dialog is then not shown.
    bool fill(const sql::Dataset& rows, const std::vector<EditField>& edits,
              const QString& errorText) const;
    // "OK": checks the required fields, writes, re-reads the list and closes the dialog. A
    // failed write is rolled back and the dialog stays open with what was typed.
    void save(const Steps& steps) const;

private:
    bool requiredFieldsFilled() const;

    QDialog* m_dialog;
    sql::Query& m_slot;
    Texts m_texts;
    std::vector<RequiredField> m_required;
};

} // namespace app

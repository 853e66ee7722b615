// The mode and save sequence shared by the lot, owner and share entry dialogs, driven by one
// table of the dialog's fields.
#pragma once

#include "sql/RowStore.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QDialog;
class QLineEdit;

namespace sql {
class Connection;
class Dataset;
class Query;
} // namespace sql

namespace app {

struct RequiredField {
    QLineEdit* edit;
    QString message; // e.g. "Üres helyrajzi szám!"
};

// One edit of an entry dialog, listed once: the field of the list row it shows, the statement
// parameter that writes it and the kind of its column, which decides how it is bound (an empty
// number is NULL). Identity fields (row identifier, code, lessee code) are written only by the
// change path; a new row gets its own.
struct EntryField {
    QLineEdit* edit;
    QString field;
    QString param;
    sql::Kind kind = sql::Kind::Text;
    bool identity = false;
};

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
        std::function<bool()> validate;             // optional; shows its own message
        std::function<QString()> highestCode;       // new mode: the last code, read locked
        std::function<void(const QString&)> insert; // new mode: insert with this code, set key
        std::function<void()> replace;              // change mode: replace the row, set key
        std::function<void()> reread;               // re-read and position the list
        QString numbers; // the table whose next code a new row takes (one save at a time)
    };

    EntryDialog(QDialog* dialog, sql::Connection& connection, Texts texts,
                std::vector<RequiredField> required, std::vector<EntryField> fields);

    bool isNewMode() const;
    // Takes the mode from g_entry_caption now and keeps it until the dialog closes: a window
    // opened from the dialog (a picker) may set g_entry_caption for its own entry dialogs.
    void keepMode();
    // Copies the current row into the edits and sets the caption from g_entry_caption. On a
    // failure shows `errorText` and returns false: the dialog is then not shown.
    bool fill(const sql::Dataset& rows, const QString& errorText) const;
    // Binds each field to its parameter by its column's kind; identity fields only when asked.
    // Throws conv::ConversionError naming a value that is not of its kind.
    void bind(sql::Query& statement, bool withIdentity) const;
    // "OK": checks the required fields, writes in one transaction, re-reads the list and closes
    // the dialog. A failed write is rolled back and the dialog stays open with what was typed.
    void save(const Steps& steps) const;

private:
    bool requiredFieldsFilled() const;

    QDialog* m_dialog;
    sql::Connection& m_connection;
    Texts m_texts;
    std::vector<RequiredField> m_required;
    std::vector<EntryField> m_fields;
    std::optional<bool> m_newMode; // kept from the opening, see keepMode()
};

} // namespace app

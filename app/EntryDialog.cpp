/*
 * Drives an entry dialog in two modes, chosen by g_entry_caption. fill copies a list row into the
 * edits, and bind feeds the edits into statement parameters by their kind. save checks the
 * required fields and the optional validation, then writes in one transaction, re-reads the list
 * and accepts the dialog. In new mode the row's code is nextCode of the highest code, read inside
 * that transaction.
 */
#include "EntryDialog.h"

#include "Handover.h"
#include "ui/Dialogs.h"

#include "conv/Conventions.h"
#include "sql/Dataset.h"
#include "sql/Query.h"
#include "sql/Transaction.h"

#include <QDialog>
#include <QLineEdit>
#include <exception>

namespace app {

QString nextCode(const QString& highestCode) {
    if (highestCode.trimmed().isEmpty())
        return QStringLiteral("1");
    // E.g. "41" gives "42"; a code of only spaces is trimmed to empty first, so it also starts at
    // 1.
    return QString::number(conv::textToInteger(highestCode) + 1);
}

EntryDialog::EntryDialog(QDialog* dialog, sql::Connection& connection, Texts texts,
                         std::vector<RequiredField> required, std::vector<EntryField> fields)
    : m_dialog(dialog), m_connection(connection), m_texts(std::move(texts)),
      m_required(std::move(required)), m_fields(std::move(fields)) {}

bool EntryDialog::isNewMode() const {
    // Once keepMode has run, the stored mode wins over any later change of g_entry_caption.
    return m_newMode ? *m_newMode : g_entry_caption == m_texts.newMode;
}

void EntryDialog::keepMode() {
    m_newMode = g_entry_caption == m_texts.newMode;
}

bool EntryDialog::fill(const sql::Dataset& rows, const QString& errorText) const {
    m_dialog->setWindowTitle(g_entry_caption);
    try {
        for (const EntryField& f : m_fields)
            f.edit->setText(rows.fieldByName(f.field).asString());
        return true;
    } catch (const std::exception&) {
        ui::messages().information(m_dialog, errorText);
        return false;
    }
}

void EntryDialog::bind(sql::Query& statement, bool withIdentity) const {
    for (const EntryField& f : m_fields)
        if (!f.param.isEmpty() && (withIdentity || !f.identity))
            statement.setParamAs(f.param, f.kind, f.edit->text());
}

bool EntryDialog::requiredFieldsFilled() const {
    for (const RequiredField& r : m_required) {
        QString text = r.edit->text();
        // Only trailing whitespace is chopped, so an edit holding only spaces ends up empty and is
        // refused; the first empty field in list order gets the focus.
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        if (text.isEmpty()) {
            ui::messages().information(m_dialog, r.message);
            r.edit->setFocus();
            return false;
        }
    }
    return true;
}

void EntryDialog::save(const Steps& steps) const {
    if (!requiredFieldsFilled())
        return;
    if (steps.validate && !steps.validate())
        return;
    const bool newMode = isNewMode();
    try {
        // The code is read inside the write's transaction, locked, so two saves never share it.
        sql::Transaction transaction(m_connection, newMode ? steps.numbers : QString());
        const QString code = newMode ? nextCode(steps.highestCode()) : QString();
        try {
            if (newMode)
                steps.insert(code);
            else
                steps.replace();
            transaction.commit();
        } catch (const std::exception& e) {
            // The register's message first; the reason below it tells the operator what to mend.
            ui::messages().information(m_dialog,
                                       (newMode ? m_texts.newError : m_texts.changeError) +
                                           QLatin1Char('\n') + QString::fromUtf8(e.what()));
            return; // rolled back by the guard; the dialog stays open with its input
        }
    } catch (const std::exception&) {
        ui::messages().information(m_dialog, m_texts.generalError);
        return;
    }
    // Reached only after a commit, so the list is re-read and the dialog closed only when the
    // write went through.
    steps.reread();
    m_dialog->accept();
}

} // namespace app

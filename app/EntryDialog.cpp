#include "EntryDialog.h"

#include "Handover.h"
#include "ui/Dialogs.h"

#include "conv/Conventions.h"
#include "sql/Query.h"

#include <QDialog>
#include <QLineEdit>
#include <exception>

namespace app {

void execute(sql::Query& slot, const QString& statement) {
    slot.clearSql();
    slot.addSql(statement);
    slot.execSql();
}

QString nextCode(const QString& highestCode) {
    if (highestCode.trimmed().isEmpty())
        return QStringLiteral("1");
    return QString::number(conv::textToInteger(highestCode) + 1);
}

EntryDialog::EntryDialog(QDialog* dialog, sql::Query& transactionSlot, Texts texts,
                         std::vector<RequiredField> required)
    : m_dialog(dialog), m_slot(transactionSlot), m_texts(std::move(texts)),
      m_required(std::move(required)) {}

bool EntryDialog::isNewMode() const {
    return g_entry_caption == m_texts.newMode;
}

bool EntryDialog::fill(const sql::Dataset& rows, const std::vector<EditField>& edits,
                       const QString& errorText) const {
    m_dialog->setWindowTitle(g_entry_caption);
    try {
        for (const auto& [edit, field] : edits)
            edit->setText(rows.fieldByName(field).asString());
        return true;
    } catch (const std::exception&) {
        ui::messages().information(m_dialog, errorText);
        return false;
    }
}

bool EntryDialog::requiredFieldsFilled() const {
    for (const RequiredField& r : m_required) {
        QString text = r.edit->text();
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
    try {
        const bool newMode = isNewMode();
        QString code;
        if (newMode) {
            code = nextCode(steps.highestCode());
            execute(m_slot, QStringLiteral("START TRANSACTION"));
        }
        try {
            if (newMode)
                steps.insert(code);
            else
                steps.replace();
            execute(m_slot, QStringLiteral("COMMIT"));
        } catch (const std::exception& e) {
            // The register's message first; the reason below it tells the operator what to mend.
            ui::messages().information(m_dialog,
                                       (newMode ? m_texts.newError : m_texts.changeError) +
                                           QLatin1Char('\n') + QString::fromUtf8(e.what()));
            execute(m_slot, QStringLiteral("ROLLBACK"));
            return; // the dialog stays open with its input
        }
    } catch (const std::exception&) {
        ui::messages().information(m_dialog, m_texts.generalError);
        return;
    }
    steps.reread();
    m_dialog->accept();
}

} // namespace app

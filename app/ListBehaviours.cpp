/*
 * Glue for list windows. reopen rebuilds a query's SQL line by line and opens it. PrefixSearch
 * re-reads the list and locates the search field on each typed key or click, then sets the caption
 * and calls an optional hook. ColumnSort maps a clicked title to a sort line and re-reads.
 * positionByCode falls back to the first row.
 */
#include "ListBehaviours.h"

#include "ui/Dialogs.h"

#include "sql/Query.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace app {

void reopen(sql::Query& slot, const QStringList& lines) {
    slot.close();
    slot.clearSql();
    for (const QString& line : lines)
        slot.addSql(line);
    // Opened once: a refresh right after the open would only read the same rows again.
    slot.open();
}

// The lambda holds the slot by reference, so the query must outlive this object; the statement
// lines are copied into it.
PrefixSearch::PrefixSearch(QLineEdit* edit, QAbstractButton* button, sql::Query& slot,
                           ListDefault list, QLabel* caption)
    : PrefixSearch(
          edit, button, slot, [&slot, statement = list.statement] { reopen(slot, statement); },
          list.searchField, list.caption, caption) {}

PrefixSearch::PrefixSearch(QLineEdit* edit, QAbstractButton* button, sql::Dataset& rows,
                           Reread reread, QString searchField, QString captionText, QLabel* caption)
    : QObject(edit), m_edit(edit), m_rows(rows), m_reread(std::move(reread)),
      m_searchField(std::move(searchField)), m_captionText(std::move(captionText)),
      m_caption(caption) {
    edit->installEventFilter(this);
    QObject::connect(button, &QAbstractButton::clicked, this,
                     [this] { ui::guarded(m_edit, [this] { run(m_edit->text()); }); });
}

void PrefixSearch::run(const QString& text) {
    m_reread();
    m_rows.locate(m_searchField, text);
    if (m_caption)
        m_caption->setText(m_captionText);
    if (m_after)
        m_after();
}

bool PrefixSearch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Character keys, Backspace and Enter; the text is still the one before this key.
        const bool typed = !key->text().isEmpty() || key->key() == Qt::Key_Backspace ||
                           key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (typed)
            ui::guarded(m_edit, [this] { run(m_edit->text()); });
    }
    return false;
}

ColumnSort::ColumnSort(sql::Query& slot, QString fromLine, std::vector<SortColumn> columns,
                       QLabel* caption)
    : ColumnSort(
          [&slot, fromLine = std::move(fromLine)](const QString& sortLine) {
              // Every re-sort re-reads the whole statement: "SELECT * ", the FROM line, then the
              // chosen sort line.
              reopen(slot, {QStringLiteral("SELECT * "), fromLine, sortLine});
          },
          std::move(columns), caption) {}

ColumnSort::ColumnSort(Reorder reorder, std::vector<SortColumn> columns, QLabel* caption)
    : m_reorder(std::move(reorder)), m_columns(std::move(columns)), m_caption(caption) {}

bool ColumnSort::sortBy(const QString& title) const {
    // The first entry with a matching title wins; a later duplicate title is never used.
    for (const SortColumn& c : m_columns) {
        if (c.title != title)
            continue;
        m_reorder(c.sortLine);
        if (m_caption)
            m_caption->setText(c.caption);
        return true;
    }
    return false;
}

bool positionByCode(sql::Dataset& rows, const QString& field, const QString& code) {
    // An empty code skips the search and goes straight to the first row.
    if (!code.isEmpty() && rows.locateExact(field, code))
        return true;
    rows.first();
    return false;
}

} // namespace app

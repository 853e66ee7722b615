/*
 * Implements the editable table dataset. PagedDataset reads pages and counts through readPage and
 * countRows, while this class keeps the text typed into the current row in m_edits, keyed by
 * column, and lays it over text, value and isNull. post() turns the edits into an UPDATE by key or
 * an INSERT, binding each value by its column's kind. It then reads the row back so the window
 * shows what the server stored. A conversion or server refusal is raised as PostError through
 * refuse(), before the state changes, so the row stays in Edit or Insert for the operator to mend.
 */
#include "Table.h"

#include "Connection.h"
#include "Params.h"

#include "conv/Conventions.h"

#include <QRegularExpression>
#include <algorithm>
#include <mysqld_error.h>

namespace sql {
namespace {

// Table and column names go into statements as quoted identifiers.
QString quoted(const QString& name) {
    return quotedName(name);
}

// What a text typed into a field reads as, by the kind of its column; the text itself when it
// does not convert (it is refused when the row is posted).
QVariant typedValue(Kind kind, const QString& text) {
    // A text column keeps even a blank as typed; other kinds read a blank as NULL, as isNull below
    // does.
    if (kind == Kind::Text)
        return text;
    if (text.trimmed().isEmpty())
        return {};
    try {
        switch (kind) {
        case Kind::Integer:
            return static_cast<qlonglong>(conv::textToInteger(text));
        case Kind::Float:
        case Kind::Decimal:
            return conv::textToFloat(text);
        case Kind::Date:
        case Kind::DateTime:
            return conv::textToDate(text);
        case Kind::Text:
            break;
        }
    } catch (const conv::ConversionError&) {
    }
    // Reached only when the conversion threw.
    return text;
}

// Why the server refused a row, in the operator's words where the reason is a common one.
QString serverReason(const Error& e) {
    // The first single-quoted word of the server's message is taken as the column; a message with
    // no quotes gives an empty name.
    static const QRegularExpression quotedName(QStringLiteral("'([^']*)'"));
    const QString column = quotedName.match(e.message()).captured(1);
    switch (e.code()) {
    case ER_DATA_TOO_LONG:
        return QStringLiteral("A(z) „%1” mező értéke túl hosszú.").arg(column);
    case ER_WARN_DATA_OUT_OF_RANGE:
        return QStringLiteral("A(z) „%1” mező értéke kívül esik a megengedett tartományon.")
            .arg(column);
    case ER_BAD_NULL_ERROR:
        return QStringLiteral("A(z) „%1” mező nem lehet üres.").arg(column);
    default:
        return e.message();
    }
}

} // namespace

Table::Table(Connection& connection, const QString& name, const QString& table, const QString& key,
             QObject* parent)
    : PagedDataset(name, parent), m_connection(connection), m_table(table) {
    // readRow, post and remove find rows by this key field.
    setKeyField(key);
}

RowStore Table::readPage(From from, qint64 key, int limit) {
    return readPageOf(m_connection, quoted(m_table), ParamList{}, from, key, limit);
}

RowStore Table::readRow(qint64 key) {
    ParamList params;
    params.setInteger(QStringLiteral("key"), key);
    RowStore rows;
    // No row with the key gives an empty store, which post takes to mean the row leaves the
    // window.
    m_connection.run(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = :key").arg(quoted(m_table), quoted(keyField())),
        params, &rows);
    return rows;
}

int Table::keyColumn() const {
    return fieldIndex(keyField());
}

int Table::countRows() {
    RowStore rows;
    m_connection.run(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoted(m_table)), ParamList{},
                     &rows);
    // An empty result counts as zero rows.
    return rows.rowCount() > 0 ? rows.value(0, 0).toInt() : 0;
}

void Table::open() {
    // Opening an open table does nothing, so the current row and any edit stay.
    if (active())
        return;
    m_edits.clear();
    m_state = State::Browse;
    openFirstPage();
    emit stateChanged();
}

void Table::close() {
    // The edit is dropped, not posted; controls let go of their pending text first.
    emit discardEdits();
    m_edits.clear();
    m_state = State::Browse;
    holdWhole();
    clearResult();
    emit stateChanged();
}

void Table::refresh() {
    if (!active()) {
        open();
        return;
    }
    // A pending edit is posted or cancelled before the rows are read again. If post throws, the
    // rows are not read again.
    checkBrowseMode();
    readAgain();
    emit stateChanged();
}

void Table::setReadOnly(bool readOnly) {
    // Turning read-only on cancels a running edit rather than posting it.
    if (readOnly && editing())
        cancel();
    m_readOnly = readOnly;
    emit stateChanged();
}

QString Table::text(int row, int column) const {
    // Only the current row shows typed text while editing; other rows and untyped columns read the
    // store.
    if (editing() && row == currentRow())
        if (const auto it = m_edits.find(column); it != m_edits.end())
            return it->second;
    return Dataset::text(row, column);
}

QVariant Table::value(int row, int column) const {
    if (editing() && row == currentRow())
        if (const auto it = m_edits.find(column); it != m_edits.end())
            return typedValue(columns()[static_cast<size_t>(column)].kind, it->second);
    return Dataset::value(row, column);
}

bool Table::isNull(int row, int column) const {
    if (editing() && row == currentRow())
        if (const auto it = m_edits.find(column); it != m_edits.end())
            return columns()[static_cast<size_t>(column)].kind != Kind::Text &&
                   it->second.trimmed().isEmpty();
    return Dataset::isNull(row, column);
}

void Table::requireModify() const {
    // edit, insert and remove call this before changing anything, so a refusal leaves the state as
    // it was.
    if (!active())
        throw Error(0, QStringLiteral("A(z) %1 tábla nincs megnyitva.").arg(m_table));
    if (m_readOnly)
        throw Error(0, QStringLiteral("A(z) %1 tábla csak olvasható.").arg(m_table));
}

void Table::setState(State state) {
    m_state = state;
    emit stateChanged();
}

void Table::refuse(const QString& reason) const {
    throw PostError(
        PostError::kCode,
        QStringLiteral("Hiba: a sor nem tárolható a(z) %1 táblában.\n%2").arg(m_table, reason));
}

void Table::edit() {
    requireModify();
    if (editing())
        return;
    if (isEmpty()) {
        insert();
        return;
    }
    m_edits.clear();
    setState(State::Edit);
}

void Table::insert() {
    requireModify();
    checkBrowseMode();
    // The current key is remembered so that cancel can come back to this row.
    m_keyBeforeInsert = keyAt(store(), currentRow());
    // The blank row goes behind the held rows, so loadLast runs first when those rows do not reach
    // the table's end.
    if (!atEnd())
        loadLast();
    RowStore blank;
    blank.setColumns(columns());
    blank.appendNullRow();
    m_edits.clear();
    // The state is set before appendRows, so canLetGo() is already false while the blank row is
    // added and made current.
    m_state = State::Insert;
    appendRows(std::move(blank));
    moveCurrent(loadedRows() - 1);
    emit stateChanged();
}

void Table::setFieldText(const QString& field, const QString& text) {
    const int column = fieldIndex(field);
    if (column < 0)
        fieldByName(field); // throws: no such field
    setFieldText(column, text);
}

void Table::setFieldText(int column, const QString& text) {
    if (column < 0 || column >= fieldCount())
        throw Error(0, QStringLiteral("%1: nincs %2. mező.").arg(name()).arg(column));
    // The key column is refused whether or not an edit runs.
    if (column == keyColumn())
        refuse(QStringLiteral("A(z) „%1” mező értékét az adatbázis adja, nem írható át.")
                   .arg(columns()[static_cast<size_t>(column)].name));
    if (!editing())
        edit();
    const int row = currentRow();
    // With no current row nothing is recorded.
    if (row < 0)
        return;
    // Typing back the stored value removes the edit, so modified() stays false. In Edit the
    // comparison is with the row's text; in Insert it is with an empty text, as the blank row
    // shows.
    const bool unchanged =
        m_state == State::Edit ? text == Dataset::text(row, column) : text.isEmpty();
    if (unchanged)
        m_edits.erase(column);
    else
        m_edits[column] = text;
    emit rowChanged(row);
}

void Table::post() {
    if (!editing())
        return;
    // Controls hand over unfinished text before m_edits is read.
    emit collectEdits();
    const int row = currentRow();
    // Only an Edit with nothing typed ends without a statement; an Insert with nothing typed still
    // writes a row, with empty column and value lists.
    if (m_state == State::Edit && m_edits.empty()) {
        setState(State::Browse);
        return;
    }
    ParamList params;
    QStringList names;
    QStringList values;
    for (const auto& [column, text] : m_edits) {
        const Column& c = columns()[static_cast<size_t>(column)];
        // Parameters are named p0, p1 and so on in m_edits' column order, so names and values stay
        // paired.
        const QString param = QStringLiteral("p%1").arg(names.size());
        try {
            // A value that does not convert stops the post before any statement runs.
            params.setAs(param, c.kind, text);
        } catch (const conv::ConversionError& e) {
            refuse(QStringLiteral("A(z) „%1” mező értéke hibás: %2").arg(c.name, e.text()));
        }
        names << quoted(c.name);
        values << QLatin1Char(':') + param;
    }
    qint64 key = 0;
    try {
        if (m_state == State::Edit) {
            const std::optional<qint64> current = keyAt(store(), row);
            if (!current)
                refuse(QStringLiteral("A sornak nincs azonosítója."));
            QStringList assignments;
            for (int i = 0; i < names.size(); ++i)
                assignments << names.at(i) + QStringLiteral(" = ") + values.at(i);
            params.setInteger(QStringLiteral("key"), *current);
            m_connection.run(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :key")
                                 .arg(quoted(m_table), assignments.join(QStringLiteral(", ")),
                                      quoted(keyField())),
                             params, nullptr);
            key = *current;
        } else {
            m_connection.run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(quoted(m_table), names.join(QStringLiteral(", ")),
                                      values.join(QStringLiteral(", "))),
                             params, nullptr);
            // A new row's key is the identifier the server gave it.
            key = static_cast<qint64>(m_connection.lastInsertId());
        }
    } catch (const PostError&) {
        // A PostError from refuse inside the try passes on unchanged; any other Error is reworded
        // through serverReason.
        throw;
    } catch (const Error& e) {
        refuse(serverReason(e));
    }
    // The row as stored: rounded numbers, defaults, the identifier of a new row.
    RowStore stored = readRow(key);
    m_edits.clear();
    m_state = State::Browse;
    // If the key no longer finds exactly one row, the row is removed from the window instead of
    // replaced.
    if (stored.rowCount() == 1)
        replaceRow(row, std::move(stored));
    else
        removeRows(row, 1);
    emit stateChanged();
}

void Table::cancel() {
    // Controls are told to drop pending text even when no edit runs.
    emit discardEdits();
    if (!editing())
        return;
    const bool inserted = m_state == State::Insert;
    m_edits.clear();
    m_state = State::Browse;
    if (inserted) {
        removeRows(currentRow(), 1);
        // The row that was current before the insert is found again by key among the held rows; if
        // it is not held, the current row is not moved.
        for (int row = 0; m_keyBeforeInsert && row < loadedRows(); ++row)
            if (keyAt(store(), row) == m_keyBeforeInsert)
                moveCurrent(row);
    } else {
        // The edited row shows its stored values again.
        emit rowChanged(currentRow());
    }
    emit stateChanged();
}

void Table::remove() {
    requireModify();
    emit discardEdits();
    // An unposted inserted row exists only in the window, so it is only dropped.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit) {
        m_edits.clear();
        m_state = State::Browse;
        emit rowChanged(currentRow());
    }
    const int row = currentRow();
    if (row >= 0) {
        // A row with no key is only taken out of the window.
        if (const std::optional<qint64> key = keyAt(store(), row)) {
            ParamList params;
            params.setInteger(QStringLiteral("key"), *key);
            try {
                m_connection.run(QStringLiteral("DELETE FROM %1 WHERE %2 = :key")
                                     .arg(quoted(m_table), quoted(keyField())),
                                 params, nullptr);
            } catch (const Error& e) {
                // A refused delete throws before removeRows, so the row stays in the window.
                throw PostError(PostError::kCode,
                                QStringLiteral("Hiba: a sor nem törölhető a(z) %1 táblából.\n%2")
                                    .arg(m_table, e.message()));
            }
        }
        removeRows(row, 1);
        // When the window empties, the next page is fetched; failing that, the previous page is
        // fetched and its last row made current.
        if (isEmpty() && !atEnd()) {
            fetchMore();
        } else if (isEmpty() && !atStart()) {
            fetchPrior();
            moveCurrent(loadedRows() - 1);
        }
    }
    emit stateChanged();
}

void Table::checkBrowseMode() {
    if (!editing())
        return;
    emit collectEdits();
    // Typed values are posted and an untouched edit is cancelled; post can throw, which leaves the
    // edit running.
    if (modified())
        post();
    else
        cancel();
}

} // namespace sql

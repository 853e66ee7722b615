/*
 * Holds one query result in a RowStore, plus a current-row cursor with BOF and EOF flags. first,
 * next, prior, last and find move the cursor, calling canFetchMore/fetchMore and their prior
 * counterparts when the loaded rows run out. setResult, appendRows, prependRows, removeRows and
 * replaceRow change the rows and emit paired before and after signals, which DataSource turns into
 * model notifications. Field holds only a column and reads whatever row is current at each call.
 */
#include "Dataset.h"

#include "Error.h"
#include "conv/Conventions.h"

#include <algorithm>

namespace sql {

// With no current row a Field reads as null.
bool Field::isNull() const {
    const int row = m_dataset->currentRow();
    return row < 0 || m_dataset->isNull(row, m_column);
}

QVariant Field::value() const {
    const int row = m_dataset->currentRow();
    return row < 0 ? QVariant() : m_dataset->value(row, m_column);
}

QString Field::asString() const {
    const int row = m_dataset->currentRow();
    return row < 0 ? QString() : m_dataset->text(row, m_column);
}

// Text columns are parsed by the conventions; Float and Decimal values are rounded, so 2.5 gives 3
// and -2.5 gives -3.
qint64 Field::asInteger() const {
    if (isNull())
        return 0;
    const Kind kind = m_dataset->columns()[m_column].kind;
    if (kind == Kind::Integer)
        return value().toLongLong();
    if (kind == Kind::Float || kind == Kind::Decimal)
        return qRound64(value().toDouble());
    return conv::textToInteger(asString());
}

double Field::asFloat() const {
    if (isNull())
        return 0;
    const Kind kind = m_dataset->columns()[m_column].kind;
    if (kind == Kind::Integer || kind == Kind::Float || kind == Kind::Decimal)
        return value().toDouble();
    return conv::textToFloat(asString());
}

Dataset::Dataset(const QString& name, QObject* parent) : QObject(parent), m_name(name) {
    setObjectName(name);
}

// A case-insensitive linear search; with duplicate names the first column wins.
int Dataset::fieldIndex(const QString& field) const {
    const auto& cols = m_store.columns();
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

Field Dataset::fieldByName(const QString& field) const {
    const int col = fieldIndex(field);
    if (col < 0)
        throw Error(0, QStringLiteral("%1: nincs „%2” nevű mező.").arg(m_name, field));
    return Field(*this, col);
}

// Returns empty text when there is no current row, but throws for an unknown field when there is
// one.
QString Dataset::currentText(const QString& field) const {
    return m_current < 0 ? QString() : fieldByName(field).asString();
}

// Loads every remaining row first, so on a large result the count costs a full fetch.
int Dataset::recordCount() {
    while (canFetchMore())
        fetchMore();
    return loadedRows();
}

// Out-of-range rows are ignored. The range is checked again after checkBrowseMode in case the
// loaded rows changed.
void Dataset::setCurrentRow(int row) {
    if (row < 0 || row >= loadedRows())
        return;
    if (row != m_current) {
        checkBrowseMode();
        if (row >= loadedRows())
            return;
    }
    m_eof = m_bof = false;
    moveCurrent(row);
}

void Dataset::moveCurrent(int row) {
    if (row == m_current)
        return;
    m_current = row;
    emit currentChanged(row);
}

// EOF is cleared before the move and BOF is set after it, so currentChanged handlers still see the
// BOF value from before the move.
void Dataset::first() {
    checkBrowseMode();
    if (canFetchPrior())
        loadFirst();
    if (isEmpty()) {
        m_eof = m_bof = true;
        return;
    }
    m_eof = false;
    moveCurrent(0);
    m_bof = true;
}

// At the last loaded row it fetches more once; if none arrive, EOF is set and the cursor stays.
void Dataset::next() {
    checkBrowseMode();
    if (m_current + 1 >= loadedRows() && canFetchMore())
        fetchMore();
    if (m_current + 1 >= loadedRows()) {
        m_eof = true;
        return;
    }
    m_eof = m_bof = false;
    moveCurrent(m_current + 1);
}

// At the first row it fetches earlier rows when there are any, which shifts m_current up through
// prependRows; otherwise BOF is set and the cursor stays.
void Dataset::prior() {
    checkBrowseMode();
    if (m_current <= 0 && canFetchPrior())
        fetchPrior();
    if (m_current <= 0) {
        m_bof = true;
        return;
    }
    m_eof = m_bof = false;
    moveCurrent(m_current - 1);
}

void Dataset::last() {
    checkBrowseMode();
    if (canFetchMore())
        loadLast();
    if (isEmpty()) {
        m_eof = m_bof = true;
        return;
    }
    m_bof = false;
    moveCurrent(loadedRows() - 1);
    m_eof = true;
}

void Dataset::loadLast() {
    while (canFetchMore())
        fetchMore();
}

// Exact matching is case-sensitive while prefix matching ignores case: "AB" finds "abc" as a
// prefix but does not match "ab" exactly.
bool Dataset::matches(const RowStore& rows, int row, int column, const QString& text, bool prefix) {
    const QString value = rows.text(row, column);
    return prefix ? value.startsWith(text, Qt::CaseInsensitive) : value == text;
}

// Scans from the first loaded row and fetches more as the scan reaches the end, so a late match
// loads every row before it.
bool Dataset::find(const QString& field, const QString& text, bool prefix) {
    const int col = fieldIndex(field);
    if (col < 0)
        fieldByName(field); // throws: no such field
    checkBrowseMode();
    for (int row = 0;; ++row) {
        if (row >= loadedRows()) {
            if (!canFetchMore())
                return false;
            fetchMore();
            if (row >= loadedRows())
                return false;
        }
        if (matches(m_store, row, col, text, prefix)) {
            setCurrentRow(row);
            return true;
        }
    }
}

bool Dataset::locate(const QString& field, const QString& prefix) {
    return find(field, prefix, true);
}

bool Dataset::locateExact(const QString& field, const QString& text) {
    return find(field, text, false);
}

void Dataset::setResult(RowStore&& rows, int current) {
    emit resultAboutToChange();
    m_store = std::move(rows);
    m_active = true;
    // The requested row is clamped into range: 7 on a 5-row result becomes 4, and an empty result
    // gives -1 with BOF and EOF both set.
    m_current = m_store.rowCount() > 0 ? std::clamp(current, 0, m_store.rowCount() - 1) : -1;
    m_bof = m_current <= 0;
    m_eof = m_current < 0;
    emit resultChanged();
    emit currentChanged(m_current);
}

void Dataset::clearResult() {
    // An already empty, inactive dataset sends no signals.
    if (!m_active && m_store.columnCount() == 0)
        return;
    emit resultAboutToChange();
    m_store.clear();
    m_active = false;
    m_current = -1;
    m_eof = m_bof = true;
    emit resultChanged();
    emit currentChanged(-1);
}

void Dataset::appendRows(RowStore&& rows) {
    const int count = rows.rowCount();
    if (count == 0)
        return;
    const int firstNew = loadedRows();
    emit rowsAboutToBeInserted(firstNew, firstNew + count - 1);
    // An empty store takes the new rows whole, columns included.
    if (m_store.columnCount() == 0)
        m_store = std::move(rows);
    else
        m_store.append(std::move(rows));
    emit rowsInserted();
    // The first rows to arrive make row 0 current.
    if (m_current < 0)
        moveCurrent(0);
}

void Dataset::prependRows(RowStore&& rows) {
    const int count = rows.rowCount();
    if (count == 0)
        return;
    emit rowsAboutToBeInserted(0, count - 1);
    m_store.insertRows(0, rows);
    // The current row keeps pointing at the same record: row 3 becomes 13 after 10 rows are put in
    // front of it.
    if (m_current >= 0)
        m_current += count;
    emit rowsInserted();
    if (m_current < 0)
        moveCurrent(0);
}

void Dataset::removeRows(int first, int count) {
    // count is cut to the rows that exist, so removing 5 from row 8 of 10 removes 2.
    count = std::min(count, loadedRows() - first);
    if (first < 0 || count <= 0)
        return;
    emit rowsAboutToBeRemoved(first, first + count - 1);
    m_store.removeRows(first, count);
    const bool currentGone = m_current >= first && m_current < first + count;
    // A current row after the removed block shifts up by the block's size.
    if (m_current >= first + count)
        m_current -= count;
    emit rowsRemoved();
    if (currentGone) {
        m_current = -1; // the row is gone: whatever takes its place is a move
        if (isEmpty())
            emit currentChanged(-1);
        else
            moveCurrent(std::min(first, loadedRows() - 1));
    }
    if (isEmpty())
        m_eof = m_bof = true;
}

// A remove plus an insert reported as one rowChanged, so views see an update rather than a removal
// and an insertion.
void Dataset::replaceRow(int row, RowStore&& one) {
    if (row < 0 || row >= loadedRows() || one.rowCount() != 1)
        return;
    m_store.removeRows(row, 1);
    m_store.insertRows(row, one);
    emit rowChanged(row);
}

} // namespace sql

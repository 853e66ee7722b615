#include "PagedDataset.h"

#include "Connection.h"

#include <algorithm>

namespace sql {

QString quotedName(const QString& name) {
    QString inner = name;
    inner.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + inner + QLatin1Char('`');
}

RowStore PagedDataset::readPageOf(Connection& connection, const QString& source,
                                  const ParamList& params, From from, qint64 key,
                                  int limit) const {
    const QString k = quotedName(m_key);
    const QString param = QLatin1Char(':') + QLatin1String(kKeyParam);
    QString where;
    QString order = QStringLiteral(" ORDER BY ") + k;
    switch (from) {
    case From::First:
        break;
    case From::Last:
        order += QLatin1String(" DESC");
        break;
    case From::After:
        where = QStringLiteral(" WHERE %1 > %2").arg(k, param);
        break;
    case From::Before:
        where = QStringLiteral(" WHERE %1 < %2").arg(k, param);
        order += QLatin1String(" DESC");
        break;
    case From::AtLeast:
        where = QStringLiteral(" WHERE %1 >= %2").arg(k, param);
        break;
    }
    ParamList bound = params;
    if (!where.isEmpty())
        bound.setInteger(QLatin1String(kKeyParam), key);
    RowStore rows;
    // One pass of arg(): the source may hold a % of its own.
    connection.run(QStringLiteral("SELECT * FROM %1%2%3 LIMIT %4")
                       .arg(source, where, order, QString::number(limit)),
                   bound, &rows);
    if (from == From::Last || from == From::Before)
        rows.reverse();
    return rows;
}

std::optional<qint64> PagedDataset::keyAt(const RowStore& rows, int row) const {
    const int column = fieldIndex(m_key);
    if (column < 0 || row < 0 || row >= rows.rowCount() || rows.isNull(row, column))
        return std::nullopt;
    return rows.value(row, column).toLongLong();
}

std::optional<qint64> PagedDataset::firstKey() const {
    for (int row = 0; row < loadedRows(); ++row)
        if (const auto key = keyAt(store(), row))
            return key;
    return std::nullopt;
}

std::optional<qint64> PagedDataset::lastKey() const {
    for (int row = loadedRows() - 1; row >= 0; --row)
        if (const auto key = keyAt(store(), row))
            return key;
    return std::nullopt;
}

void PagedDataset::openFirstPage() {
    RowStore rows = readPage(From::First, 0, kPageSize);
    m_atStart = true;
    m_atEnd = rows.rowCount() < kPageSize;
    setResult(std::move(rows));
}

void PagedDataset::readAgain() {
    const std::optional<qint64> current = keyAt(store(), currentRow());
    const std::optional<qint64> first = firstKey();
    const int limit = std::max(loadedRows(), kPageSize);
    RowStore rows = m_atStart || !first ? readPage(From::First, 0, limit)
                                        : readPage(From::AtLeast, *first, limit);
    if (!first)
        m_atStart = true;
    m_atEnd = rows.rowCount() < limit;
    int row = currentRow();
    for (int r = 0; current && r < rows.rowCount(); ++r)
        if (keyAt(rows, r) == current)
            row = r;
    setResult(std::move(rows), row);
}

void PagedDataset::fetchMore() {
    if (!canFetchMore())
        return;
    const std::optional<qint64> last = lastKey();
    RowStore rows =
        last ? readPage(From::After, *last, kPageSize) : readPage(From::First, 0, kPageSize);
    m_atEnd = rows.rowCount() < kPageSize;
    if (!last)
        m_atStart = true;
    if (isEmpty())
        setResult(std::move(rows));
    else
        appendRows(std::move(rows));
    trimFront();
}

void PagedDataset::fetchPrior() {
    if (!canFetchPrior())
        return;
    const std::optional<qint64> first = firstKey();
    if (!first) {
        m_atStart = true;
        return;
    }
    RowStore rows = readPage(From::Before, *first, kPageSize);
    m_atStart = rows.rowCount() < kPageSize;
    prependRows(std::move(rows));
    trimBack();
}

// Rows far behind the reader go, so a long scroll holds a few pages only.
void PagedDataset::trimFront() {
    const int limit = kWindowPages * kPageSize;
    if (!canLetGo() || loadedRows() <= limit)
        return;
    m_atStart = false;
    removeRows(0, loadedRows() - limit);
}

void PagedDataset::trimBack() {
    const int limit = kWindowPages * kPageSize;
    if (!canLetGo() || loadedRows() <= limit)
        return;
    m_atEnd = false;
    removeRows(limit, loadedRows() - limit);
}

void PagedDataset::loadFirst() {
    RowStore rows = readPage(From::First, 0, kPageSize);
    m_atStart = true;
    m_atEnd = rows.rowCount() < kPageSize;
    setResult(std::move(rows), 0);
}

void PagedDataset::loadLast() {
    RowStore rows = readPage(From::Last, 0, kPageSize);
    m_atEnd = true;
    m_atStart = rows.rowCount() < kPageSize;
    const int last = rows.rowCount() - 1;
    setResult(std::move(rows), last);
}

int PagedDataset::recordCount() {
    if (!active())
        return 0;
    if (m_atStart && m_atEnd)
        return loadedRows();
    return countRows();
}

bool PagedDataset::find(const QString& field, const QString& text, bool prefix) {
    const int column = fieldIndex(field);
    if (column < 0)
        fieldByName(field); // throws: no such field
    checkBrowseMode();
    std::optional<qint64> after;
    if (m_atStart) {
        for (int row = 0; row < loadedRows(); ++row) {
            if (matches(store(), row, column, text, prefix)) {
                setCurrentRow(row);
                return true;
            }
        }
        if (m_atEnd)
            return false;
        after = lastKey();
    }
    for (;;) {
        RowStore page = after ? readPage(From::After, *after, kPageSize)
                              : readPage(From::First, 0, kPageSize);
        for (int row = 0; row < page.rowCount(); ++row) {
            if (matches(page, row, column, text, prefix)) {
                m_atStart = !after;
                m_atEnd = page.rowCount() < kPageSize;
                setResult(std::move(page), row);
                return true;
            }
        }
        if (page.rowCount() < kPageSize)
            return false;
        after = keyAt(page, page.rowCount() - 1);
    }
}

} // namespace sql

/*
 * Implements reading by pages in key order. readPageOf builds one SELECT over a source with a key
 * condition, an ORDER BY on the key and a LIMIT. readWholeKeys wraps the subclass's readPage so
 * that a page edge never splits the rows of one key. fetchMore and fetchPrior extend the held
 * window from the last or first key held, and trimFront or trimBack then drop rows on the far side
 * once more than kWindowPages pages are held. m_atStart and m_atEnd are the shared state that
 * canFetchMore, canFetchPrior, recordCount and find consult.
 */
#include "PagedDataset.h"

#include "Connection.h"

#include <algorithm>
#include <limits>

namespace sql {

// Backquotes inside the name are doubled so the name stays a single identifier, e.g. a`b becomes
// `a``b`.
QString quotedName(const QString& name) {
    QString inner = name;
    inner.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + inner + QLatin1Char('`');
}

RowStore PagedDataset::readPageOf(Connection& connection, const QString& source,
                                  const ParamList& params, From from, qint64 key, int limit) const {
    const QString k = quotedName(m_key);
    const QString param = QLatin1Char(':') + QLatin1String(kKeyParam);
    QString where;
    QString order = QStringLiteral(" ORDER BY ") + k;
    // Last and Before sort descending so that LIMIT takes the rows nearest the end, or nearest
    // below the key. First and Last add no condition, so their key argument is ignored.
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
    case From::Only:
        where = QStringLiteral(" WHERE %1 = %2").arg(k, param);
        break;
    }
    ParamList bound = params;
    // The key is bound only when a WHERE clause names :pageKey; the caller's own parameters are
    // copied into bound unchanged.
    if (!where.isEmpty())
        bound.setInteger(QLatin1String(kKeyParam), key);
    RowStore rows;
    // One pass of arg(): the source may hold a % of its own.
    connection.run(QStringLiteral("SELECT * FROM %1%2%3 LIMIT %4")
                       .arg(source, where, order, QString::number(limit)),
                   bound, &rows);
    // Descending reads are turned back, so every page comes out in ascending key order.
    if (from == From::Last || from == From::Before)
        rows.reverse();
    return rows;
}

// The key's column is looked up in the rows' own columns: a page read before any is held has them.
std::optional<qint64> PagedDataset::keyAt(const RowStore& rows, int row) const {
    // An out-of-range row, a NULL key or a missing key column all give nullopt, so callers
    // comparing optionals treat such rows as having equal keys.
    if (row < 0 || row >= rows.rowCount())
        return std::nullopt;
    const auto& columns = rows.columns();
    for (size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].name.compare(m_key, Qt::CaseInsensitive) != 0)
            continue;
        const int column = static_cast<int>(c);
        if (rows.isNull(row, column))
            return std::nullopt;
        return rows.value(row, column).toLongLong();
    }
    return std::nullopt;
}

// One row more than the page is read: it tells whether rows lie beyond the page, and whether the
// key at the page's edge goes on beyond it.
RowStore PagedDataset::readWholeKeys(From from, qint64 key, int limit, bool& more) {
    RowStore rows = readPage(from, key, limit + 1);
    more = rows.rowCount() > limit;
    if (!more)
        return rows;
    // Read backwards the rows are turned round: the row more and the edge come first.
    const bool backwards = from == From::Last || from == From::Before;
    const int count = rows.rowCount();
    // The extra row is the last row when reading forwards, and row 0 when reading backwards (after
    // the reversal); the edge row is its neighbour inside the page.
    const int extra = backwards ? 0 : count - 1;
    const std::optional<qint64> edgeKey = keyAt(rows, backwards ? 1 : count - 2);
    // Example with limit 3 reading forwards: keys 1,2,3,4 give extra key 4 and edge key 3, so only
    // the 4 is dropped and the page is 1,2,3.
    if (keyAt(rows, extra) != edgeKey) {
        rows.removeRows(extra, 1);
        return rows;
    }
    int same = 0;
    // Counts the run of rows from the far end that share the edge key. Example with limit 3: keys
    // 1,2,3,3 give same=2, so the page is 1,2 and the next After read from key 2 brings both 3s.
    while (same < count && keyAt(rows, backwards ? same : count - 1 - same) == edgeKey)
        ++same;
    if (same < count) {
        // The rows of the edge key are read with the next page.
        rows.removeRows(backwards ? 0 : count - same, same);
        return rows;
    }
    // One key fills the page: all of its rows are the page.
    if (!edgeKey)
        return rows;
    return readPage(From::Only, *edgeKey, std::numeric_limits<int>::max());
}

// Rows whose key is nullopt are skipped, so the result is the first real key held, or nullopt when
// no row has one.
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
    bool more = false;
    RowStore rows = readWholeKeys(From::First, 0, m_pageSize, more);
    m_atStart = true;
    m_atEnd = !more;
    setResult(std::move(rows));
}

void PagedDataset::readAgain() {
    const std::optional<qint64> current = keyAt(store(), currentRow());
    const std::optional<qint64> first = firstKey();
    // The limit is at least the number of rows held, so refreshing a window that has grown reads
    // as many rows again.
    const int limit = std::max(loadedRows(), m_pageSize);
    bool more = false;
    // AtLeast from the first key held keeps that key's rows. The read starts at the very first row
    // when the window already begins at the start or holds no key.
    RowStore rows = m_atStart || !first ? readWholeKeys(From::First, 0, limit, more)
                                        : readWholeKeys(From::AtLeast, *first, limit, more);
    if (!first)
        m_atStart = true;
    m_atEnd = !more;
    int row = currentRow();
    // The current row follows its key to its new index. When the key is gone or NULL, the old
    // index is kept and setResult clamps it.
    for (int r = 0; current && r < rows.rowCount(); ++r)
        if (keyAt(rows, r) == current)
            row = r;
    setResult(std::move(rows), row);
}

void PagedDataset::fetchMore() {
    if (!canFetchMore())
        return;
    const std::optional<qint64> last = lastKey();
    bool more = false;
    // Without a key held (an empty window, or only NULL keys) the read starts from the first row,
    // which is why m_atStart is then set.
    RowStore rows = last ? readWholeKeys(From::After, *last, m_pageSize, more)
                         : readWholeKeys(From::First, 0, m_pageSize, more);
    m_atEnd = !more;
    if (!last)
        m_atStart = true;
    // An empty window takes the page as a new result; otherwise the page is added after the rows
    // held.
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
    // With no key to read before, the window is treated as the start, so canFetchPrior becomes
    // false.
    if (!first) {
        m_atStart = true;
        return;
    }
    bool more = false;
    RowStore rows = readWholeKeys(From::Before, *first, m_pageSize, more);
    // A Before read that found more rows leaves rows before the page unread.
    m_atStart = !more;
    prependRows(std::move(rows));
    trimBack();
}

// Rows far behind the reader go, so a long scroll holds a few pages only. The cut falls between
// two keys, so reading back from the edge key brings the rows let go back whole.
void PagedDataset::trimFront() {
    const int limit = kWindowPages * m_pageSize;
    if (!canLetGo() || loadedRows() <= limit)
        return;
    // Example with page 200: the window is 1000 rows, so holding 1100 gives count 100. The cut
    // then steps back while rows count and count-1 share a key.
    int count = loadedRows() - limit;
    while (count > 0 && keyAt(store(), count) == keyAt(store(), count - 1))
        --count;
    // If one key's run covers the whole front part, nothing is dropped.
    if (count == 0)
        return;
    // Rows before the window exist again, so fetchPrior can read them back from the new first key.
    m_atStart = false;
    removeRows(0, count);
}

void PagedDataset::trimBack() {
    const int limit = kWindowPages * m_pageSize;
    if (!canLetGo() || loadedRows() <= limit)
        return;
    // Keeps the first `limit` rows, extended forward past any rows that share the key of row
    // limit-1.
    int first = limit;
    while (first < loadedRows() && keyAt(store(), first) == keyAt(store(), first - 1))
        ++first;
    if (first == loadedRows())
        return;
    m_atEnd = false;
    removeRows(first, loadedRows() - first);
}

void PagedDataset::loadFirst() {
    bool more = false;
    RowStore rows = readWholeKeys(From::First, 0, m_pageSize, more);
    m_atStart = true;
    m_atEnd = !more;
    setResult(std::move(rows), 0);
}

void PagedDataset::loadLast() {
    bool more = false;
    RowStore rows = readWholeKeys(From::Last, 0, m_pageSize, more);
    m_atEnd = true;
    // The current row is the last; rows before the page remain only when the backwards read found
    // more.
    m_atStart = !more;
    const int last = rows.rowCount() - 1;
    setResult(std::move(rows), last);
}

int PagedDataset::recordCount() {
    if (!active())
        return 0;
    // When the whole result is held, the rows held are counted; otherwise the subclass asks the
    // server.
    if (m_atStart && m_atEnd)
        return loadedRows();
    return countRows();
}

bool PagedDataset::find(const QString& field, const QString& text, bool prefix) {
    const int column = fieldIndex(field);
    // An unknown field makes fieldByName throw, so column is never -1 below.
    if (column < 0)
        fieldByName(field); // throws: no such field
    // Any edit is settled before the search, because a match may replace the rows held.
    checkBrowseMode();
    std::optional<qint64> after;
    // The held rows are searched only when the window starts at the beginning. Otherwise rows
    // before the window could match first, so the search starts again from the first page.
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
    // Pages are read forwards and each page without a match is dropped. The matching page becomes
    // the held result, and m_atStart is true only when that page is the first.
    for (;;) {
        bool more = false;
        RowStore page = after ? readWholeKeys(From::After, *after, m_pageSize, more)
                              : readWholeKeys(From::First, 0, m_pageSize, more);
        for (int row = 0; row < page.rowCount(); ++row) {
            if (matches(page, row, column, text, prefix)) {
                m_atStart = !after;
                m_atEnd = !more;
                setResult(std::move(page), row);
                return true;
            }
        }
        if (!more)
            return false;
        // The next read continues after the last key of this page; readWholeKeys keeps each key's
        // rows on one page, so no row is skipped.
        after = keyAt(page, page.rowCount() - 1);
    }
}

} // namespace sql

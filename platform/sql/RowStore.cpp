/*
 * Keeps result cells in one byte buffer, with an end offset and a NULL flag for each cell, row
 * after row, and converts a cell only when it is read: value() gives a typed QVariant and text()
 * gives the form the windows show. Cells are appended with addCell or addNull after setColumns.
 * insertRows, removeRows and reverse each build a fresh store through appendRange and then move it
 * over this one. A cell's bytes start where the previous cell ends, so a NULL or empty cell takes
 * no bytes, only an offset.
 */
#include "RowStore.h"

#include "Cp1250.h"
#include "conv/Conventions.h"

#include <QDateTime>
#include <charconv>

namespace sql {
namespace {

// Reads the year, month and day by fixed positions 0-3, 5-6 and 8-9. A shorter text gives a null
// QDate. Digits that from_chars cannot read leave 0, so the QDate comes out invalid, which the
// callers turn into NULL or an empty text.
QDate parseDate(std::string_view s) {
    if (s.size() < 10)
        return {};
    const auto num = [&](size_t at, size_t len) {
        int v = 0;
        std::from_chars(s.data() + at, s.data() + at + len, v);
        return v;
    };
    return QDate(num(0, 4), num(5, 2), num(8, 2));
}

// Takes hours, minutes and seconds as two digits each from positions 11, 14 and 17. A text under
// 19 characters, a date alone, gives midnight.
QTime parseTime(std::string_view s) {
    if (s.size() < 19)
        return QTime(0, 0);
    const auto num = [&](size_t at) {
        int v = 0;
        std::from_chars(s.data() + at, s.data() + at + 2, v);
        return v;
    };
    return QTime(num(11), num(14), num(17));
}

} // namespace

// Gives the memory back, not only the rows: a closed slot of a million rows holds nothing while
// its next result is read.
void RowStore::clear() {
    m_columns.clear();
    m_bytes.release();
    m_ends.release();
    // Swapping with an empty vector frees its bits; clear() alone would keep the capacity.
    std::vector<bool>().swap(m_null);
}

void RowStore::setColumns(std::vector<Column> columns) {
    // Earlier cells go first, because cells are laid out by the column count.
    clear();
    m_columns = std::move(columns);
}

int RowStore::rowCount() const {
    // The row count comes from the cell count: 12 ends with 4 columns is 3 rows. With no columns
    // there are no rows, and no division by zero.
    return m_columns.empty() ? 0 : static_cast<int>(m_ends.size() / m_columns.size());
}

void RowStore::addCell(const char* data, size_t size) {
    m_bytes.append(data, size);
    m_ends.push_back(static_cast<quint32>(m_bytes.size()));
    m_null.push_back(false);
}

void RowStore::addNull() {
    // An end equal to the previous one takes zero bytes; the flag tells the NULL apart from an
    // empty text.
    m_ends.push_back(static_cast<quint32>(m_bytes.size()));
    m_null.push_back(true);
}

void RowStore::append(RowStore&& other) {
    // The other store's offsets start at zero, so each is shifted by the bytes already held: with
    // 100 bytes here, an end of 5 there becomes 105.
    const quint32 base = static_cast<quint32>(m_bytes.size());
    m_bytes.append(other.m_bytes.data(), other.m_bytes.size());
    for (size_t i = 0; i < other.m_ends.size(); ++i)
        m_ends.push_back(base + other.m_ends[i]);
    m_null.insert(m_null.end(), other.m_null.begin(), other.m_null.end());
    other.clear();
}

void RowStore::appendRange(const RowStore& from, int first, int count) {
    if (count <= 0)
        return;
    // An empty target takes the source's columns, so a page can be built from an unset store.
    if (m_columns.empty())
        m_columns = from.m_columns;
    const size_t width = from.m_columns.size();
    const size_t cellBegin = static_cast<size_t>(first) * width;
    const size_t cellEnd = static_cast<size_t>(first + count) * width;
    // With 3 columns, first 2 and count 1, cells 6 to 8 are copied, and their bytes run from
    // ends[5] to ends[8].
    const quint32 byteBegin = cellBegin == 0 ? 0 : from.m_ends[cellBegin - 1];
    const quint32 byteEnd = cellEnd == 0 ? 0 : from.m_ends[cellEnd - 1];
    const quint32 base = static_cast<quint32>(m_bytes.size());
    m_bytes.append(from.m_bytes.data() + byteBegin, byteEnd - byteBegin);
    for (size_t i = cellBegin; i < cellEnd; ++i)
        m_ends.push_back(base + from.m_ends[i] - byteBegin);
    m_null.insert(m_null.end(), from.m_null.begin() + static_cast<std::ptrdiff_t>(cellBegin),
                  from.m_null.begin() + static_cast<std::ptrdiff_t>(cellEnd));
}

void RowStore::appendNullRow() {
    for (size_t i = 0; i < m_columns.size(); ++i)
        addNull();
}

void RowStore::insertRows(int at, const RowStore& rows) {
    RowStore out;
    out.m_columns = m_columns;
    out.appendRange(*this, 0, at);
    out.appendRange(rows, 0, rows.rowCount());
    // When at equals rowCount() this range is empty, and the rows go at the end.
    out.appendRange(*this, at, rowCount() - at);
    *this = std::move(out);
}

void RowStore::removeRows(int first, int count) {
    RowStore out;
    out.m_columns = m_columns;
    out.appendRange(*this, 0, first);
    // With 10 rows, first 3 and count 2, rows 0-2 and 5-9 are kept.
    out.appendRange(*this, first + count, rowCount() - first - count);
    *this = std::move(out);
}

void RowStore::reverse() {
    RowStore out;
    out.m_columns = m_columns;
    for (int row = rowCount() - 1; row >= 0; --row)
        out.appendRange(*this, row, 1);
    *this = std::move(out);
}

bool RowStore::isNull(int row, int col) const {
    return m_null[index(row, col)];
}

std::string_view RowStore::raw(int row, int col) const {
    const size_t i = index(row, col);
    const quint32 begin = i == 0 ? 0 : m_ends[i - 1];
    // A cell runs from the previous cell's end (0 for cell 0) to its own end.
    return std::string_view(m_bytes.data() + begin, m_ends[i] - begin);
}

QVariant RowStore::value(int row, int col) const {
    if (isNull(row, col))
        return {};
    const std::string_view s = raw(row, col);
    switch (m_columns[col].kind) {
    case Kind::Integer: {
        qlonglong v = 0;
        // A text that from_chars cannot read gives 0, not NULL.
        std::from_chars(s.data(), s.data() + s.size(), v);
        return v;
    }
    case Kind::Float:
    case Kind::Decimal: {
        double v = 0;
        std::from_chars(s.data(), s.data() + s.size(), v);
        return v;
    }
    case Kind::Date: {
        const QDate d = parseDate(s);
        // A date that does not parse becomes a null QVariant.
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case Kind::DateTime: {
        const QDate d = parseDate(s);
        return d.isValid() ? QVariant(QDateTime(d, parseTime(s))) : QVariant();
    }
    case Kind::Text:
        break;
    }
    return cp1250::decode(s.data(), static_cast<int>(s.size()));
}

QString RowStore::text(int row, int col) const {
    if (isNull(row, col))
        return {};
    const std::string_view s = raw(row, col);
    switch (m_columns[col].kind) {
    case Kind::Integer:
        // Integer digits are ASCII, so they need no decoding.
        return QString::fromLatin1(s.data(), static_cast<int>(s.size()));
    case Kind::Decimal: {
        QString t = QString::fromLatin1(s.data(), static_cast<int>(s.size()));
        // A decimal keeps the server's exact digits and only swaps the point; a float instead goes
        // through double and floatToText.
        return t.replace(QLatin1Char('.'), conv::decimalSeparator());
    }
    case Kind::Float:
        return conv::floatToText(value(row, col).toDouble());
    case Kind::Date:
        return conv::dateToText(parseDate(s));
    case Kind::DateTime: {
        const QDate d = parseDate(s);
        return d.isValid() ? conv::dateToText(d) + QLatin1Char(' ') +
                                 parseTime(s).toString(QStringLiteral("hh:mm:ss"))
                           : QString();
    }
    case Kind::Text:
        break;
    }
    return cp1250::decode(s.data(), static_cast<int>(s.size()));
}

} // namespace sql

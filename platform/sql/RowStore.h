// Result rows kept compactly in the server's text form (Windows-1250 bytes), decoded when read.
#pragma once

#include <QString>
#include <QVariant>
#include <string_view>
#include <vector>

namespace sql {

enum class Kind { Integer, Float, Decimal, Date, DateTime, Text };

struct Column {
    QString name;
    Kind kind = Kind::Text;
};

class RowStore {
public:
    void clear();
    void setColumns(std::vector<Column> columns);
    const std::vector<Column>& columns() const { return m_columns; }
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    int rowCount() const;

    // Cells are appended in row order, columnCount() cells a row.
    void addCell(const char* data, size_t size);
    void addNull();
    // Moves the rows of another store with the same columns behind these.
    void append(RowStore&& other);
    // Rows [first, first + count) of another store with the same columns, copied behind these.
    void appendRange(const RowStore& from, int first, int count);
    // A row of NULLs behind these.
    void appendNullRow();
    // Puts the rows of another store with the same columns before row `at`.
    void insertRows(int at, const RowStore& rows);
    void removeRows(int first, int count);
    // The rows in the opposite order (a page read backwards).
    void reverse();

    bool isNull(int row, int col) const;
    std::string_view raw(int row, int col) const;
    // Typed value: qlonglong, double, QDate, QDateTime or QString; null QVariant for NULL.
    QVariant value(int row, int col) const;
    // Text as the windows show it: decimal comma, full-stop dates; empty for NULL.
    QString text(int row, int col) const;

private:
    size_t index(int row, int col) const {
        return static_cast<size_t>(row) * m_columns.size() + col;
    }

    std::vector<Column> m_columns;
    std::vector<char> m_bytes;
    std::vector<quint32> m_ends; // end offset of each cell in m_bytes
    std::vector<bool> m_null;
};

} // namespace sql

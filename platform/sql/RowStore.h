// Result rows kept compactly in the server's text form (Windows-1250 bytes), decoded when read.
#pragma once

#include <QString>
#include <QVariant>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace sql {

namespace detail {

// A growing array of plain values whose memory comes from realloc: a large block grows by having
// its pages remapped, not copied, so a result of a million rows is not copied over and over.
template <class T> class GrowArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    GrowArray() = default;
    GrowArray(GrowArray&& other) noexcept { swap(other); }
    GrowArray& operator=(GrowArray&& other) noexcept {
        GrowArray(std::move(other)).swap(*this);
        return *this;
    }
    GrowArray(const GrowArray& other) { append(other.m_data, other.m_size); }
    GrowArray& operator=(const GrowArray& other) {
        if (this != &other)
            GrowArray(other).swap(*this);
        return *this;
    }
    ~GrowArray() { std::free(m_data); }

    size_t size() const { return m_size; }
    const T* data() const { return m_data; }
    T operator[](size_t i) const { return m_data[i]; }
    void push_back(T value) {
        reserveFor(1);
        m_data[m_size++] = value;
    }
    void append(const T* values, size_t count) {
        if (count == 0)
            return;
        reserveFor(count);
        std::memcpy(m_data + m_size, values, count * sizeof(T));
        m_size += count;
    }
    // Empties the array and gives its memory back.
    void release() { GrowArray().swap(*this); }

private:
    void swap(GrowArray& other) noexcept {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
    }
    void reserveFor(size_t more) {
        if (m_size + more <= m_capacity)
            return;
        const size_t capacity = std::max({m_size + more, m_capacity * 2, size_t(4096) / sizeof(T)});
        void* grown = std::realloc(m_data, capacity * sizeof(T));
        if (!grown)
            throw std::bad_alloc();
        m_data = static_cast<T*>(grown);
        m_capacity = capacity;
    }

    T* m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

} // namespace detail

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
    detail::GrowArray<char> m_bytes;
    detail::GrowArray<quint32> m_ends; // end offset of each cell in m_bytes
    std::vector<bool> m_null;
};

} // namespace sql

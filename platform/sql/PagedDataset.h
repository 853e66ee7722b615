// Rows in the order of a whole-number key, read page by page and held as a window of a few pages
// that moves with the reader in both directions, so a large result is never read whole.
#pragma once

#include "Dataset.h"
#include "Params.h"

#include <optional>

namespace sql {

class Connection;

// A name (table, column) as a quoted identifier. Names come from the program's own constants or
// from the server's description of a result, never from input.
QString quotedName(const QString& name);

class PagedDataset : public Dataset {
    Q_OBJECT
public:
    using Dataset::Dataset;

    bool canFetchMore() const override { return active() && !m_atEnd; }
    void fetchMore() override;
    bool canFetchPrior() const override { return active() && !m_atStart; }
    void fetchPrior() override;
    // Counts on the server unless every row is held.
    int recordCount() override;

    static constexpr int kPageSize = 200;
    // Pages held at most while the reader moves through a large result.
    static constexpr int kWindowPages = 5;
    // Rows read at a time (kPageSize unless set); takes effect with the next read.
    int pageSize() const { return m_pageSize; }
    void setPageSize(int rows) { m_pageSize = rows > 0 ? rows : kPageSize; }

protected:
    // Where a page starts: the first or last rows, the rows after or before a key, from a key
    // on, or the rows of one key only.
    enum class From { First, Last, After, Before, AtLeast, Only };
    // At most `limit` rows in key order; Last and Before read backwards, turned round.
    virtual RowStore readPage(From from, qint64 key, int limit) = 0;
    // Rows of the whole result, counted by the server.
    virtual int countRows() = 0;
    // A page of the rows of `source` (a table, or a statement as a derived table) ordered by the
    // key; the key bound as :pageKey beside the source's own parameters.
    RowStore readPageOf(Connection& connection, const QString& source, const ParamList& params,
                        From from, qint64 key, int limit) const;
    static constexpr const char* kKeyParam = "pageKey";
    // Whether rows far behind the reader may be let go now (a table keeps a row being edited).
    virtual bool canLetGo() const { return true; }

    // The key field; rows are in its order.
    void setKeyField(const QString& field) { m_key = field; }
    const QString& keyField() const { return m_key; }
    std::optional<qint64> keyAt(const RowStore& rows, int row) const;
    // A page that ends between whole keys: rows of one key (a joined row met twice) are never
    // split by a page boundary, so reading on from the key of the edge loses none and doubles
    // none. `more` tells whether rows may lie beyond the page.
    RowStore readWholeKeys(From from, qint64 key, int limit, bool& more);
    std::optional<qint64> firstKey() const;
    std::optional<qint64> lastKey() const;

    bool atStart() const { return m_atStart; } // no row before the first row held
    bool atEnd() const { return m_atEnd; }     // no row after the last row held
    // A result held whole (or none): nothing before or after it.
    void holdWhole() { m_atStart = m_atEnd = true; }
    // Reads the first page in place of the rows held; the current row is the first.
    void openFirstPage();
    // Reads the rows held again, at least a page, from the first key held on; the current row
    // stays on its row when it is still there.
    void readAgain();

    void loadFirst() override;
    void loadLast() override;
    // Searches the rows held, then the rest page by page, none of them kept until the row is
    // found.
    bool find(const QString& field, const QString& text, bool prefix) override;

private:
    void trimFront();
    void trimBack();

    QString m_key;
    int m_pageSize = kPageSize;
    bool m_atStart = true;
    bool m_atEnd = true;
};

} // namespace sql

// Rows of a query slot or table with one shared current row, as every grid and label sees them.
#pragma once

#include "RowStore.h"

#include <QObject>

namespace sql {

class Dataset;

// A field of the current row, read as text, whole number or floating number.
class Field {
public:
    Field(const Dataset& dataset, int column) : m_dataset(&dataset), m_column(column) {}
    bool isNull() const;
    QVariant value() const;
    QString asString() const;
    qint64 asInteger() const;
    double asFloat() const;

private:
    const Dataset* m_dataset;
    int m_column;
};

class Dataset : public QObject {
    Q_OBJECT
public:
    explicit Dataset(const QString& name, QObject* parent = nullptr);

    const QString& name() const { return m_name; }
    bool active() const { return m_active; }

    const std::vector<Column>& columns() const { return m_store.columns(); }
    int fieldCount() const { return m_store.columnCount(); }
    // Column of a field name, compared without regard to case; -1 when there is none.
    int fieldIndex(const QString& field) const;
    // Throws sql::Error when the field does not exist.
    Field fieldByName(const QString& field) const;
    // The field of the current row as text; empty when there is no current row (a closed or
    // empty result), without asking for the field.
    QString currentText(const QString& field) const;

    // Rows held now: the whole result of a query; a window of a table's rows, which reads the
    // rows beyond it on demand and lets go of rows far behind.
    int loadedRows() const { return m_store.rowCount(); }
    // Rows after the last row held, and reading the next of them.
    virtual bool canFetchMore() const { return false; }
    virtual void fetchMore() {}
    // Rows before the first row held, and reading the previous of them.
    virtual bool canFetchPrior() const { return false; }
    virtual void fetchPrior() {}
    // Number of rows of the whole result.
    virtual int recordCount();

    // A cell of a row held; a table shows the text typed into the row being edited.
    virtual QString text(int row, int column) const { return m_store.text(row, column); }
    virtual QVariant value(int row, int column) const { return m_store.value(row, column); }
    virtual bool isNull(int row, int column) const { return m_store.isNull(row, column); }

    // Current row (an index into the rows held); -1 when there is no row.
    int currentRow() const { return m_current; }
    // Moving the current row first settles an edit of the row left (tables post it).
    void setCurrentRow(int row);
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return loadedRows() == 0; }

    // First row, in the current order, whose field read as text begins with prefix, ignoring
    // case; the current row stays when none matches.
    bool locate(const QString& field, const QString& prefix);
    // The same with the whole text matching exactly.
    bool locateExact(const QString& field, const QString& text);

signals:
    void resultAboutToChange();
    void resultChanged();
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted();
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved();
    // The cells of a row held changed (a row posted, an edit typed or dropped).
    void rowChanged(int row);
    // The current row moved to another row (not emitted when only its index shifts because
    // rows were added or let go before it).
    void currentChanged(int row);

protected:
    const RowStore& store() const { return m_store; }
    // Settles an edit of the current row before it moves; nothing for a query.
    virtual void checkBrowseMode() {}
    // first() and last() when rows before or after those held exist: a table reads its first or
    // last page in place of the rows held.
    virtual void loadFirst() {}
    virtual void loadLast();
    // The search of locate() and locateExact().
    virtual bool find(const QString& field, const QString& text, bool prefix);
    // Whether a held row matches a search.
    static bool matches(const RowStore& rows, int row, int column, const QString& text,
                        bool prefix);

    // Replaces the rows (after an open or a refresh); the current row is `current`, clamped.
    void setResult(RowStore&& rows, int current = 0);
    void clearResult();
    // Adds rows after the last row held (a table's next page).
    void appendRows(RowStore&& rows);
    // Adds rows before the first row held; the current row stays on its row.
    void prependRows(RowStore&& rows);
    // Lets go of held rows. When the current row is among them, the row that takes its place
    // becomes current (or the row before, at the end).
    void removeRows(int first, int count);
    // Replaces the cells of one row held by a row of the same columns.
    void replaceRow(int row, RowStore&& one);
    // Moves the current row without settling an edit.
    void moveCurrent(int row);

private:
    QString m_name;
    RowStore m_store;
    bool m_active = false;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
};

} // namespace sql

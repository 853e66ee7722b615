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

    // Rows read so far; a table may read more on demand.
    int loadedRows() const { return m_store.rowCount(); }
    virtual bool canFetchMore() const { return false; }
    virtual void fetchMore() {}
    // Number of rows of the whole result.
    virtual int recordCount();

    QString text(int row, int column) const { return m_store.text(row, column); }
    QVariant value(int row, int column) const { return m_store.value(row, column); }
    bool isNull(int row, int column) const { return m_store.isNull(row, column); }

    // Current row; -1 when there is no row.
    int currentRow() const { return m_current; }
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
    void rowsAboutToBeAppended(int first, int last);
    void rowsAppended();
    void currentChanged(int row);

protected:
    // Replaces the rows (after an open or a refresh): current row is the first.
    void setResult(RowStore&& rows);
    void clearResult();
    // Adds rows read later (a table's next page).
    void appendRows(RowStore&& rows);

private:
    bool find(const QString& field, const QString& text, bool prefix);

    QString m_name;
    RowStore m_store;
    bool m_active = false;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
};

} // namespace sql

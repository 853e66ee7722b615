// A table component: the rows of one table in key order, read a page at a time as they are
// needed, so opening a large table costs one small read.
#pragma once

#include "Dataset.h"

namespace sql {

class Connection;

class Table : public Dataset {
    Q_OBJECT
public:
    Table(Connection& connection, const QString& name, const QString& table, const QString& key,
          QObject* parent = nullptr);

    const QString& tableName() const { return m_table; }
    void open();
    void close();
    void refresh();
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    bool canFetchMore() const override { return active() && !m_exhausted; }
    void fetchMore() override;
    int recordCount() override;

    static constexpr int kPageSize = 200;

private:
    RowStore readPage(bool first);

    Connection& m_connection;
    QString m_table;
    QString m_key;
    bool m_readOnly = false;
    bool m_exhausted = true;
};

} // namespace sql

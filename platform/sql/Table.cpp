#include "Table.h"

#include "Connection.h"
#include "Params.h"

namespace sql {

Table::Table(Connection& connection, const QString& name, const QString& table, const QString& key,
             QObject* parent)
    : Dataset(name, parent), m_connection(connection), m_table(table), m_key(key) {}

RowStore Table::readPage(bool first) {
    // Table and key names are the program's own constants, never outside input.
    ParamList params;
    QString sql = QStringLiteral("SELECT * FROM %1").arg(m_table);
    if (!first) {
        const int keyColumn = fieldIndex(m_key);
        params.setInteger(QStringLiteral("after"), value(loadedRows() - 1, keyColumn).toLongLong());
        sql += QStringLiteral(" WHERE %1 > :after").arg(m_key);
    }
    sql += QStringLiteral(" ORDER BY %1 LIMIT %2").arg(m_key).arg(kPageSize);
    RowStore rows;
    m_connection.run(sql, params, &rows);
    m_exhausted = rows.rowCount() < kPageSize;
    return rows;
}

void Table::open() {
    if (active())
        return;
    setResult(readPage(true));
}

void Table::close() {
    m_exhausted = true;
    clearResult();
}

void Table::refresh() {
    close();
    open();
}

void Table::fetchMore() {
    if (!canFetchMore())
        return;
    if (loadedRows() == 0) {
        m_exhausted = true;
        return;
    }
    appendRows(readPage(false));
}

int Table::recordCount() {
    if (!active())
        return 0;
    if (!canFetchMore())
        return loadedRows();
    RowStore rows;
    m_connection.run(QStringLiteral("SELECT COUNT(*) FROM %1").arg(m_table), ParamList{}, &rows);
    return rows.rowCount() > 0 ? rows.value(0, 0).toInt() : 0;
}

} // namespace sql

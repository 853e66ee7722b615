#include "Query.h"

#include "Connection.h"

namespace sql {

Query::Query(Connection& connection, const QString& name, QObject* parent)
    : Dataset(name, parent), m_connection(connection) {}

void Query::clearSql() {
    m_lines.clear();
    m_params.clear();
}

void Query::addSql(const QString& line) {
    m_lines << line;
}

void Query::setSql(std::initializer_list<QString> lines) {
    clearSql();
    for (const QString& line : lines)
        m_lines << line;
}

void Query::setParamAs(const QString& name, Kind kind, const QString& text) {
    m_params.setAs(name, kind, text);
}

void Query::open() {
    RowStore rows;
    m_connection.run(sqlText(), m_params, &rows, &m_affected);
    setResult(std::move(rows));
}

void Query::execSql() {
    close();
    m_connection.run(sqlText(), m_params, nullptr, &m_affected);
}

void Query::close() {
    clearResult();
}

void Query::refresh() {
    if (active())
        open();
}

} // namespace sql

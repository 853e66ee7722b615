#include "Query.h"

#include "Connection.h"

#include "conv/Conventions.h"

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
    if (kind == Kind::Text) {
        setParamText(name, text);
        return;
    }
    if (text.trimmed().isEmpty()) {
        setParamNull(name);
        return;
    }
    switch (kind) {
    case Kind::Integer:
        setParamInteger(name, conv::textToInteger(text));
        break;
    case Kind::Float:
    case Kind::Decimal:
        setParamFloat(name, conv::textToFloat(text));
        break;
    case Kind::Date:
    case Kind::DateTime:
        setParamDate(name, conv::textToDate(text));
        break;
    case Kind::Text:
        break;
    }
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

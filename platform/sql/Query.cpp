/*
 * Runs a SQL text collected from lines, either reading the whole result or, when paged() holds,
 * reading through PagedDataset with the text wrapped as a derived table. clearSql and setSql reset
 * the parameters and the key field, so pageByKey and the parameters must be set after them.
 * refresh reopens only an active query.
 */
#include "Query.h"

#include "Connection.h"
#include "Error.h"

namespace sql {

Query::Query(Connection& connection, const QString& name, QObject* parent)
    : PagedDataset(name, parent), m_connection(connection) {}

void Query::clearSql() {
    m_lines.clear();
    m_params.clear();
    // Rows held from the text before stay as they are; nothing more is read by it.
    setKeyField(QString());
    holdWhole();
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

void Query::pageByKey(const QString& key) {
    setKeyField(key);
}

void Query::open() {
    if (paged()) {
        // :pageKey is reserved because readPageOf binds its own value under that name.
        if (parseParams(sqlText()).names.contains(QLatin1String(kKeyParam), Qt::CaseInsensitive))
            throw Error(0, QStringLiteral("%1: a lapozott lekérdezés paramétere nem lehet :%2.")
                               .arg(name(), QLatin1String(kKeyParam)));
        m_affected = 0;
        openFirstPage();
        return;
    }
    RowStore rows;
    m_connection.run(sqlText(), m_params, &rows, &m_affected);
    // A result read in one go is held whole, so nothing is fetched beyond it.
    holdWhole();
    setResult(std::move(rows));
}

// Lines end before the closing parenthesis, so a comment on the last line ends there too.
QString Query::derivedTable() const {
    return QStringLiteral("(\n%1\n) AS paged").arg(sqlText());
}

RowStore Query::readPage(From from, qint64 key, int limit) {
    return readPageOf(m_connection, derivedTable(), m_params, from, key, limit);
}

int Query::countRows() {
    RowStore rows;
    m_connection.run(QStringLiteral("SELECT COUNT(*) FROM ") + derivedTable(), m_params, &rows);
    // An empty count result gives 0.
    return rows.rowCount() > 0 ? rows.value(0, 0).toInt() : 0;
}

void Query::execSql() {
    // The result is closed before the statement runs; the statement returns no rows, only the
    // affected count.
    close();
    m_connection.run(sqlText(), m_params, nullptr, &m_affected);
}

void Query::close() {
    holdWhole();
    clearResult();
}

void Query::refresh() {
    if (active())
        open();
}

} // namespace sql

// A query slot: SQL text by lines with :name parameters, opened for rows or executed. Its rows are
// read whole, or page by page in the order of a key when the slot is told to.
#pragma once

#include "PagedDataset.h"
#include "Params.h"

#include <QStringList>
#include <initializer_list>

namespace sql {

class Connection;

class Query : public PagedDataset {
    Q_OBJECT
public:
    Query(Connection& connection, const QString& name, QObject* parent = nullptr);

    // Empties the text (and forgets the parameters and the paging).
    void clearSql();
    void addSql(const QString& line);
    // Clears the text and adds these lines.
    void setSql(std::initializer_list<QString> lines);
    QString sqlText() const { return m_lines.join(QLatin1Char('\n')); }

    void setParamText(const QString& name, const QString& value) { m_params.setText(name, value); }
    void setParamInteger(const QString& name, qint64 value) { m_params.setInteger(name, value); }
    void setParamFloat(const QString& name, double value) { m_params.setFloat(name, value); }
    void setParamDate(const QString& name, const QDate& value) { m_params.setDate(name, value); }
    void setParamNull(const QString& name) { m_params.setNull(name); }
    // Binds a typed text by the kind of its column: a text as it stands; a number or a date
    // converted (decimal comma, full-stop dates), and NULL when nothing but blanks was typed.
    // Throws conv::ConversionError when the text is not of that kind.
    void setParamAs(const QString& name, Kind kind, const QString& text);

    // From now on open() reads the rows in the order of `key`, a page at a time, the rest as
    // the reader moves: key is a whole-number column of the select list, never NULL, whose name
    // is unique among the columns; rows of one key (a row joined twice) are read together. The
    // statement is read as a derived table, so it has no ORDER BY or LIMIT of its own and its
    // parameters are not named :pageKey.
    void pageByKey(const QString& key);
    bool paged() const { return !keyField().isEmpty(); }

    // Runs a statement that returns rows; the current row is the first.
    void open();
    // Runs any other statement.
    void execSql();
    void close();
    // Reads the rows of the open statement again; the current row is the first.
    void refresh();
    quint64 rowsAffected() const { return m_affected; }

protected:
    RowStore readPage(From from, qint64 key, int limit) override;
    int countRows() override;

private:
    // The statement as a derived table, for a page or a count.
    QString derivedTable() const;

    Connection& m_connection;
    QStringList m_lines;
    ParamList m_params;
    quint64 m_affected = 0;
};

} // namespace sql

// Named statement parameters (:p0 ... :p11) with their types, and the parser that finds them.
#pragma once

#include "RowStore.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace sql {

struct Param {
    enum class Type { Null, Text, Integer, Float, Date };
    QString name;
    Type type = Type::Null;
    QString text;
    qint64 integer = 0;
    double real = 0;
    QDate date;
};

// Parameters set by name; names compare without regard to case.
class ParamList {
public:
    void clear() { m_params.clear(); }
    void setText(const QString& name, const QString& value);
    void setInteger(const QString& name, qint64 value);
    void setFloat(const QString& name, double value);
    void setDate(const QString& name, const QDate& value);
    void setNull(const QString& name);
    // Binds a typed text by the kind of its column: a text as it stands; a number or a date
    // converted (decimal comma, full-stop dates), and NULL when nothing but blanks was typed.
    // Throws conv::ConversionError when the text is not of that kind.
    void setAs(const QString& name, Kind kind, const QString& text);
    // The parameter of that name; an unset one is NULL.
    Param get(const QString& name) const;

private:
    Param& slot(const QString& name);
    std::vector<Param> m_params;
};

// SQL text with each :name outside quotes and comments replaced by '?', and the names in order.
struct ParsedSql {
    QString text;
    QStringList names;
};
ParsedSql parseParams(const QString& sql);

} // namespace sql

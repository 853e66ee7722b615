// A table of report variables, name -> text or number. The program keeps one for the whole run
// (its reports façade); the engine only reads it, through the environment of a print.
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace report {

class Variables {
public:
    void set(const QString& name, const QVariant& value) { m_values.insert(name, value); }
    // The stored value; an invalid QVariant for a name never set.
    QVariant value(const QString& name) const { return m_values.value(name); }
    bool contains(const QString& name) const { return m_values.contains(name); }
    // The value as a report prints it: numbers in the general format of the conventions, text as
    // is, an empty text for a name never set.
    QString text(const QString& name) const { return toText(value(name)); }
    // The same rule for any value.
    static QString toText(const QVariant& value);

private:
    QHash<QString, QVariant> m_values;
};

} // namespace report

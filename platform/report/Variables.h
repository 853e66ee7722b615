// The report variables: one process-wide table, name -> text or number. Nothing clears it, so a
// variable keeps its last value from one print to the next.
#pragma once

#include <QString>
#include <QVariant>

namespace report {

class Variables {
public:
    Variables() = delete;

    static void set(const QString& name, const QVariant& value);
    // The stored value; an invalid QVariant for a name never set.
    static QVariant value(const QString& name);
    static bool contains(const QString& name);
    // The value as a report prints it: numbers in the general format of the conventions, text as
    // is, an empty text for a name never set.
    static QString text(const QString& name);
    // The same rule for any value.
    static QString toText(const QVariant& value);
};

} // namespace report

// What a report reads while it is prepared: report data sets and component fields.
#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace report {

// Rows a master band walks: first, then a row while !eof(), next after each row.
class DataSet {
public:
    virtual ~DataSet() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
};

// Resolves the names a template uses. Implemented by the program's report layer over its
// data module; tests implement it over plain rows.
class Environment {
public:
    virtual ~Environment() = default;
    // The report data set of that name, or nullptr.
    virtual DataSet* dataSet(const QString& name) = 0;
    // Text of a field of the current row of a component (slot, table or report data set),
    // or nullopt when the component or the field is unknown.
    virtual std::optional<QString> fieldText(const QString& component, const QString& field) = 0;
    // A report variable's value; invalid for a name never set.
    virtual QVariant variable(const QString& name) const {
        Q_UNUSED(name);
        return {};
    }
};

} // namespace report

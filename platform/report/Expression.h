// The text of a template item: literal text with bracketed references that are read when the
// item's band is printed ([variable], [Component."field"], [PAGE#], [DATE], [TIME], [COUNT],
// [SUM(Component."field")], each optionally with |N for a number with N decimals).
#pragma once

#include "report/Source.h"

#include <QString>
#include <optional>
#include <vector>

namespace report {

// A field of a component, as [Component."field"] names it.
struct FieldRef {
    QString component;
    QString field;
    bool operator==(const FieldRef& other) const {
        return component == other.component && field == other.field;
    }
    // Component."field", the way a template writes it.
    QString display() const;
};

// What an expression reads at the moment its band is printed.
struct Scope {
    Environment* environment = nullptr;
    int page = 0;
    QString date;
    QString time;
    int masterRows = 0;
    // The running totals, one per entry of the template's SUM list.
    const std::vector<double>* sums = nullptr;
};

class Expression {
public:
    // Parses item text. Every SUM reference is added once to sums and refers to it by index.
    // Throws Error with the reason when a bracket is malformed.
    static Expression parse(const QString& text, std::vector<FieldRef>& sums);

    // Throws Error for a field the environment does not know.
    QString evaluate(const Scope& scope) const;

    bool isConstant() const { return segments_.empty(); }

private:
    enum class Kind : unsigned char { Literal, Variable, Field, Page, Date, Time, Count, Sum };
    struct Segment {
        Kind kind = Kind::Literal;
        QString name;  // literal text, variable name or component
        QString field; // field name of a Field reference
        int sumIndex = -1;
        int decimals = -1; // -1: the value as it is
    };

    static Segment parseReference(const QString& body, std::vector<FieldRef>& sums);
    static QString fieldText(const Scope& scope, const QString& component, const QString& field);
    QString segmentText(const Segment& segment, const Scope& scope) const;

    std::vector<Segment> segments_; // empty for a constant text
    QString constant_;
};

// A number written by a data feed or a database: the conventions' decimal separator or a
// decimal point. An empty or blank text is nullopt, as is any text that is not a number.
std::optional<double> parseNumber(const QString& text);

} // namespace report

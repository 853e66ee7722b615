/*
 * Turns item text into segments once, at parse time, and joins their texts each time a band
 * prints. parse splits the text at single '[' brackets and hands each bracket body to
 * parseReference. That function classifies the body by fixed keywords and three patterns, and
 * enters SUM fields in the caller's list so that running totals line up by index. evaluate reads
 * the Scope its caller fills: page, date, time, row count, totals, and the environment's variables
 * and fields.
 */
#include "report/Expression.h"

#include "conv/Conventions.h"
#include "report/Error.h"
#include "report/Variables.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace report {
namespace {

// The index of the ']' that closes the bracket opened just before from; quoted field names may
// hold any character. -1 when the bracket is not closed.
int closingBracket(const QString& text, int from) {
    // A ']' inside double quotes does not close, so in [T."a]b"] the bracket closes at the last
    // ']'.
    bool quoted = false;
    for (int i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char(']') && !quoted)
            return i;
    }
    return -1;
}

// An identifier, a dot and a quoted name with no quote inside, with blanks allowed around each
// part.
const QRegularExpression& fieldPattern() {
    static const QRegularExpression re(
        QStringLiteral(R"re(^\s*([A-Za-z_][A-Za-z0-9_]*)\s*\.\s*"([^"]+)"\s*$)re"));
    return re;
}

const QRegularExpression& sumPattern() {
    static const QRegularExpression re(
        QStringLiteral(R"re(^\s*SUM\s*\(\s*([A-Za-z_][A-Za-z0-9_]*)\s*\.\s*"([^"]+)"\s*\)\s*$)re"));
    return re;
}

// A variable name: no quotes, brackets, parentheses or dots, which would mean a mistyped field.
const QRegularExpression& variablePattern() {
    // Because of the dot rule, an unquoted T.x matches no pattern and is reported as a malformed
    // expression.
    static const QRegularExpression re(QStringLiteral(R"re(^[^"\[\]().]+$)re"));
    return re;
}

const QRegularExpression& decimalsPattern() {
    // The |N suffix: one or two digits at the end of the body, so "X|2" asks for 2 decimals.
    static const QRegularExpression re(QStringLiteral(R"re(\|\s*(\d{1,2})\s*$)re"));
    return re;
}

} // namespace

QString FieldRef::display() const {
    return component + QStringLiteral(".\"") + field + QLatin1Char('"');
}

std::optional<double> parseNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    try {
        // The current conventions are tried first and a C-locale point second, so with the comma
        // both "1,5" and "1.5" give 1.5.
        return conv::textToFloat(t);
    } catch (const conv::ConversionError&) {
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (ok && std::isfinite(v))
        return v;
    return std::nullopt;
}

Expression Expression::parse(const QString& text, std::vector<FieldRef>& sums) {
    Expression e;
    QString literal;
    std::vector<Segment> segments;
    // Runs of plain characters become one Literal segment; the run is flushed before each
    // reference and at the end, so order is kept.
    auto flushLiteral = [&] {
        if (!literal.isEmpty()) {
            Segment s;
            s.name = literal;
            segments.push_back(std::move(s));
            literal.clear();
        }
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('[')) {
            literal += c;
            continue;
        }
        // "[[" is the escape for a literal bracket; a lone ']' outside a reference needs none.
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('[')) {
            literal += c; // "[[" writes one bracket
            ++i;
            continue;
        }
        const int close = closingBracket(text, i + 1);
        if (close < 0)
            throw Error(QStringLiteral("a(z) „%1” kifejezés nincs lezárva ]-lel").arg(text.mid(i)));
        flushLiteral();
        // The body excludes both brackets; i jumps to the ']' so the loop resumes after it.
        segments.push_back(parseReference(text.mid(i + 1, close - i - 1), sums));
        i = close;
    }
    flushLiteral();
    // Text without references keeps only constant_, so evaluate returns it directly; "[[x" gives
    // the constant "[x", and empty text stays an empty constant.
    if (segments.size() == 1 && segments.front().kind == Kind::Literal) {
        e.constant_ = segments.front().name;
    } else if (!segments.empty()) {
        e.segments_ = std::move(segments);
    }
    return e;
}

Expression::Segment Expression::parseReference(const QString& body, std::vector<FieldRef>& sums) {
    Segment s;
    QString inner = body;
    const QRegularExpressionMatch decimals = decimalsPattern().match(inner);
    if (decimals.hasMatch()) {
        s.decimals = decimals.captured(1).toInt();
        // The suffix is cut before matching, so [SUM(T."x")|2] still matches the SUM pattern.
        inner.truncate(decimals.capturedStart());
    }
    const QString key = inner.trimmed();
    // Keywords are tested before the variable pattern, which would accept them too, so PAGE#,
    // DATE, TIME and COUNT cannot name variables.
    if (key == QLatin1String("PAGE#")) {
        s.kind = Kind::Page;
    } else if (key == QLatin1String("DATE")) {
        s.kind = Kind::Date;
    } else if (key == QLatin1String("TIME")) {
        s.kind = Kind::Time;
    } else if (key == QLatin1String("COUNT")) {
        s.kind = Kind::Count;
    } else if (const QRegularExpressionMatch m = sumPattern().match(key); m.hasMatch()) {
        s.kind = Kind::Sum;
        const FieldRef ref{m.captured(1), m.captured(2)};
        const auto found = std::find(sums.begin(), sums.end(), ref);
        // The index is taken before any push_back, so a new entry gets the next index and a
        // repeated [SUM(T."x")] reuses the first one's.
        s.sumIndex = static_cast<int>(found - sums.begin());
        if (found == sums.end())
            sums.push_back(ref);
    } else if (const QRegularExpressionMatch m = fieldPattern().match(key); m.hasMatch()) {
        s.kind = Kind::Field;
        s.name = m.captured(1);
        s.field = m.captured(2);
    } else if (variablePattern().match(key).hasMatch()) {
        s.kind = Kind::Variable;
        s.name = key;
    } else {
        throw Error(QStringLiteral("hibás kifejezés: [%1]").arg(body));
    }
    return s;
}

QString Expression::fieldText(const Scope& scope, const QString& component, const QString& field) {
    const std::optional<QString> text =
        scope.environment ? scope.environment->fieldText(component, field) : std::nullopt;
    if (!text)
        throw Error(QStringLiteral("A(z) %1 mező nem található.")
                        .arg(FieldRef{component, field}.display()));
    return *text;
}

QString Expression::segmentText(const Segment& segment, const Scope& scope) const {
    switch (segment.kind) {
    case Kind::Literal:
        return segment.name;
    case Kind::Variable:
        return Variables::toText(scope.environment ? scope.environment->variable(segment.name)
                                                   : QVariant());
    case Kind::Field:
        return fieldText(scope, segment.name, segment.field);
    case Kind::Page:
        return QString::number(scope.page);
    case Kind::Date:
        return scope.date;
    case Kind::Time:
        return scope.time;
    case Kind::Count:
        return QString::number(scope.masterRows);
    case Kind::Sum:
        // Without a totals vector a SUM reads 0; the total is written with the current decimal
        // separator.
        return conv::floatToText(scope.sums ? scope.sums->at(segment.sumIndex) : 0.0);
    }
    // Reached only for a Kind value outside the enumerators.
    return QString();
}

QString Expression::evaluate(const Scope& scope) const {
    if (segments_.empty())
        return constant_;
    QString out;
    for (const Segment& segment : segments_) {
        QString text = segmentText(segment, scope);
        if (segment.decimals >= 0) {
            // A number with fixed decimals and grouping; text that is no number stays as it is.
            if (const std::optional<double> number = parseNumber(text))
                text = conv::displayNumber(*number, segment.decimals);
        }
        out += text;
    }
    return out;
}

} // namespace report

/*
 * Keeps named statement parameters and turns SQL text with :name markers into positional text.
 * ParamList stores parameters in a vector found by a case-insensitive name; each setter overwrites
 * the type and value of an existing entry or appends a new one. setAs converts typed text by the
 * column kind through the conv functions. parseParams scans the SQL one character at a time,
 * copying quotes and comments as they stand and replacing each :name with ?, so out.names lines up
 * with the placeholders in order.
 */
#include "Params.h"

#include "conv/Conventions.h"

namespace sql {

// The first case-insensitive match is reused, so setting a name twice replaces its value while
// keeping its original position.
Param& ParamList::slot(const QString& name) {
    for (Param& p : m_params)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    m_params.push_back(Param{});
    m_params.back().name = name;
    return m_params.back();
}

void ParamList::setText(const QString& name, const QString& value) {
    Param& p = slot(name);
    p.type = Param::Type::Text;
    p.text = value;
}

void ParamList::setInteger(const QString& name, qint64 value) {
    Param& p = slot(name);
    p.type = Param::Type::Integer;
    p.integer = value;
}

void ParamList::setFloat(const QString& name, double value) {
    Param& p = slot(name);
    p.type = Param::Type::Float;
    p.real = value;
}

void ParamList::setDate(const QString& name, const QDate& value) {
    Param& p = slot(name);
    // An invalid date binds NULL, though the date is still stored.
    p.type = value.isValid() ? Param::Type::Date : Param::Type::Null;
    p.date = value;
}

void ParamList::setNull(const QString& name) {
    slot(name).type = Param::Type::Null;
}

void ParamList::setAs(const QString& name, Kind kind, const QString& text) {
    if (kind == Kind::Text) {
        setText(name, text);
        return;
    }
    // Blank input for a non-text kind binds NULL; the Text kind above keeps blanks as text.
    if (text.trimmed().isEmpty()) {
        setNull(name);
        return;
    }
    switch (kind) {
    case Kind::Integer:
        setInteger(name, conv::textToInteger(text));
        break;
    case Kind::Float:
    // Decimal values are bound as floating numbers.
    case Kind::Decimal:
        setFloat(name, conv::textToFloat(text));
        break;
    case Kind::Date:
    case Kind::DateTime:
        setDate(name, conv::textToDate(text));
        break;
    case Kind::Text:
        break;
    }
}

Param ParamList::get(const QString& name) const {
    for (const Param& p : m_params)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    // An unset name comes back with type Null and that name.
    Param unset;
    unset.name = name;
    return unset;
}

ParsedSql parseParams(const QString& sql) {
    ParsedSql out;
    out.text.reserve(sql.size());
    const int n = sql.size();
    const auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        // Quoted text is copied as it stands, so a colon inside quotes is never taken for a
        // parameter.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            // Copy a quoted text or name whole; backslash escapes inside string quotes.
            out.text += c;
            for (++i; i < n; ++i) {
                const QChar q = sql.at(i);
                out.text += q;
                // A backslash copies the next character unread, except inside backquotes.
                if (q == QLatin1Char('\\') && c != QLatin1Char('`') && i + 1 < n) {
                    out.text += sql.at(++i);
                } else if (q == c) {
                    // A doubled quote, as in 'it''s', stays inside the quote instead of ending it.
                    if (i + 1 < n && sql.at(i + 1) == c) // doubled quote
                        out.text += sql.at(++i);
                    else
                        break;
                }
            }
            continue;
        }
        // "--" starts a comment only when followed by whitespace; "#" always does. Either is
        // copied to the end of the line, including the newline.
        if ((c == QLatin1Char('-') && i + 2 < n && sql.at(i + 1) == QLatin1Char('-') &&
             sql.at(i + 2).isSpace()) ||
            c == QLatin1Char('#')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                out.text += sql.at(i++);
            if (i < n)
                out.text += sql.at(i);
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            // An unterminated block comment is copied to the end of the text.
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            const int stop = end < 0 ? n : end + 2;
            out.text += sql.mid(i, stop - i);
            i = stop - 1;
            continue;
        }
        // A colon right after another colon is not a marker. Example: "WHERE id = :p0" becomes
        // "WHERE id = ?" with names ["p0"].
        if (c == QLatin1Char(':') && i + 1 < n && isNameChar(sql.at(i + 1)) &&
            (i == 0 || sql.at(i - 1) != QLatin1Char(':'))) {
            int j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            out.names << sql.mid(i + 1, j - i - 1);
            out.text += QLatin1Char('?');
            i = j - 1;
            continue;
        }
        out.text += c;
    }
    return out;
}

} // namespace sql

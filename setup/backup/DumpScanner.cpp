/*
 * Checks a MariaDB dump line by line as text arrives in chunks of any size, and can copy it out
 * with its table names rewritten. feed cuts the input at newlines and keeps an unfinished line in
 * m_pending; line hands each whole line on by state: Top for the statements between tables,
 * CreateBody for the columns of a CREATE TABLE, Insert for the values of an INSERT, which may span
 * chunks. Only statements of the dump's known shapes on the register's tables pass; anything else
 * throws BackupError naming the line. finish takes the last line and checks the header, the
 * closing line and every table, returning the rows per table.
 */
#include "DumpScanner.h"

#include "RegisterTables.h"

#include <QRegularExpression>
#include <cstring>

namespace backup {

namespace {

// A line longer than this is no line of a dump (mariadb-dump writes one row per line, or one
// statement of at most its 1 MB buffer per line in older versions).
constexpr qsizetype kLongestLine = 32 * 1024 * 1024;
// Before the dump's header only a few short lines may come.
constexpr qsizetype kLongestHeaderLine = 4096;

bool startsWith(const QByteArray& text, const char* prefix) {
    return text.startsWith(prefix);
}

bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// "`name`" at the start of text: the name, and the rest after the closing backtick.
bool takeQuotedName(const QByteArray& text, QByteArray& name, QByteArray& rest) {
    // With "`tulaj` WRITE;" the name is tulaj and the rest " WRITE;"; close below 2 refuses both
    // an empty name "``" and a missing closing backtick.
    if (!text.startsWith('`'))
        return false;
    const qsizetype close = text.indexOf('`', 1);
    if (close < 2)
        return false;
    name = text.mid(1, close - 1);
    for (const char c : name) {
        if (!isWordChar(c))
            return false;
    }
    rest = text.mid(close + 1);
    return true;
}

// "/*!40101 SET ... */;": the dump's session settings, one statement, no other text.
bool isVersionedSet(const QByteArray& text) {
    if (!text.startsWith("/*!") || !text.endsWith(" */;"))
        return false;
    qsizetype i = 3;
    while (i < text.size() && text.at(i) >= '0' && text.at(i) <= '9')
        ++i;
    if (i == 3 || text.mid(i, 5) != " SET ")
        return false;
    const QByteArray body = text.mid(i, text.size() - i - 4);
    return !body.contains(';') && !body.contains("*/") && !body.contains('\\');
}

} // namespace

DumpScanner::DumpScanner(Rename rename) : m_rename(rename) {}

QString DumpScanner::knownTable(const QByteArray& name) const {
    // Matched exactly and case-sensitively against the register's table names.
    const QString table = QString::fromLatin1(name);
    for (const RegisterTable& t : registerTables()) {
        if (t.name == table)
            return table;
    }
    throw BackupError(QStringLiteral("A mentésben a nyilvántartáson kívüli tábla is van (%1), "
                                     "ez nem a Tavrelo adatmentése.")
                          .arg(table));
}

void DumpScanner::refuseLine() const {
    throw BackupError(QStringLiteral("A mentés %1. sora nem a Tavrelo adatmentésébe való, ezért "
                                     "a fájl nem tölthető vissza.")
                          .arg(m_lineNumber));
}

QByteArray DumpScanner::renamed(const QString& table) const {
    // With a rename callback the new name goes into the copy; table names here are word
    // characters, so Latin-1 holds them.
    return '`' + (m_rename ? m_rename(table) : table).toLatin1() + '`';
}

void DumpScanner::feed(const char* data, qsizetype size, QByteArray* out) {
    // Counted for finish's empty-file check.
    m_bytes += size;
    const char* p = data;
    const char* const end = data + size;
    while (p < end) {
        const char* newline = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!newline) {
            m_pending.append(p, end - p);
            // Before the header a line may hold only 4096 bytes, so a file with no newlines is
            // refused as no dump after 4 KB rather than after 32 MB.
            const qsizetype limit = m_headerSeen ? kLongestLine : kLongestHeaderLine;
            if (m_pending.size() > limit) {
                ++m_lineNumber;
                if (!m_headerSeen)
                    throw BackupError(kNotADump);
                refuseLine();
            }
            return;
        }
        // A line that lies wholly in this chunk is checked in place without copying.
        if (m_pending.isEmpty()) {
            line(p, newline, out);
        } else {
            m_pending.append(p, newline - p);
            // The line is moved out and m_pending cleared, so the next partial line starts empty.
            const QByteArray whole = std::move(m_pending);
            m_pending.clear();
            line(whole.constData(), whole.constData() + whole.size(), out);
        }
        p = newline + 1;
    }
}

void DumpScanner::line(const char* begin, const char* end, QByteArray* out) {
    ++m_lineNumber;
    // Value lines are checked as they stand, without trimming, and copied out unchanged.
    if (m_state == State::Insert) {
        insertText(begin, end);
        if (out && m_rename) {
            out->append(begin, end - begin);
            out->append('\n');
        }
        return;
    }
    // Statement lines are short: compare them without the line end's blanks.
    const char* last = end;
    // Trailing blanks and a carriage return are dropped, so a dump with CRLF line ends compares
    // the same.
    while (last > begin && (last[-1] == ' ' || last[-1] == '\t' || last[-1] == '\r'))
        --last;
    // No copy: the text points into the caller's buffer and is valid only during this call.
    const QByteArray text = QByteArray::fromRawData(begin, last - begin);
    if (m_state == State::CreateBody)
        createBodyLine(text, out);
    else
        topLine(text, out);
}

void DumpScanner::topLine(const QByteArray& text, QByteArray* out) {
    // Copies a line only when renaming; with out but no rename callback nothing is written.
    const auto pass = [out, this](const QByteArray& line) {
        if (out && m_rename) {
            out->append(line);
            out->append('\n');
        }
    };
    if (text.isEmpty()) {
        pass(text);
        return;
    }
    if (m_completed) // nothing may follow the closing line
        refuseLine();
    if (startsWith(text, "--")) {
        // The header is recognised only as a comment line; until it is seen, any line that is not
        // empty, a comment or the sandbox line refuses the file as no dump.
        if (!m_headerSeen &&
            (startsWith(text, "-- MariaDB dump") || startsWith(text, "-- MySQL dump")))
            m_headerSeen = true;
        if (m_headerSeen && startsWith(text, "-- Dump completed")) {
            m_completed = true;
            // The text after the marker, blanks collapsed and a leading "on " removed, is parsed
            // with the format below; any other format leaves completedAt invalid.
            const QString when = QString::fromLatin1(text.mid(int(strlen("-- Dump completed"))))
                                     .simplified()
                                     .remove(QRegularExpression(QStringLiteral("^on ")));
            m_summary.completedAt =
                QDateTime::fromString(when, QStringLiteral("yyyy-MM-dd H:mm:ss"));
        }
        pass(text);
        return;
    }
    if (text == "/*M!999999\\- enable the sandbox mode */") {
        pass(text);
        return;
    }
    if (!m_headerSeen)
        throw BackupError(kNotADump);
    if (isVersionedSet(text) || text == "UNLOCK TABLES;") {
        pass(text);
        return;
    }

    QByteArray name, rest;
    // Each mid offset is the length of the prefix before it, so takeQuotedName starts at the
    // backtick.
    if (startsWith(text, "DROP TABLE IF EXISTS ") && takeQuotedName(text.mid(21), name, rest) &&
        rest == ";") {
        pass("DROP TABLE IF EXISTS " + renamed(knownTable(name)) + ';');
        return;
    }
    if (startsWith(text, "LOCK TABLES ") && takeQuotedName(text.mid(12), name, rest) &&
        rest == " WRITE;") {
        pass("LOCK TABLES " + renamed(knownTable(name)) + " WRITE;");
        return;
    }
    if (startsWith(text, "/*!40000 ALTER TABLE ") && takeQuotedName(text.mid(21), name, rest) &&
        (rest == " DISABLE KEYS */;" || rest == " ENABLE KEYS */;")) {
        pass("/*!40000 ALTER TABLE " + renamed(knownTable(name)) + rest);
        return;
    }
    if (startsWith(text, "CREATE TABLE ") && takeQuotedName(text.mid(13), name, rest) &&
        rest == " (") {
        const QString table = knownTable(name);
        // A second CREATE TABLE of the same table is refused.
        if (m_created.contains(table))
            refuseLine();
        m_created << table;
        m_table = table;
        m_createBody.clear();
        m_state = State::CreateBody;
        pass("CREATE TABLE " + renamed(table) + " (");
        return;
    }
    if (startsWith(text, "INSERT INTO ") && takeQuotedName(text.mid(12), name, rest) &&
        startsWith(rest, " VALUES")) {
        const QString table = knownTable(name);
        if (!m_created.contains(table)) // rows only into a table the dump itself created
            refuseLine();
        m_table = table;
        m_state = State::Insert;
        // Quoting and nesting start afresh for each INSERT.
        m_depth = 0;
        m_quote = 0;
        m_escaped = false;
        m_afterEnd = false;
        // The rest of the line may already hold rows (one statement per line).
        const QByteArray values = rest.mid(7);
        insertText(values.constData(), values.constData() + values.size());
        // The copy is rebuilt from the renamed table and the original values text.
        pass("INSERT INTO " + renamed(table) + " VALUES" + values);
        return;
    }
    refuseLine();
}

void DumpScanner::createBodyLine(const QByteArray& text, QByteArray* out) {
    if (text.startsWith(')')) {
        // The closing line ends the one statement: a single ';', at its end.
        if (!text.endsWith(';') || text.count(';') != 1)
            refuseLine();
        m_state = State::Top;
        QString idColumn;
        // The table's id column must appear in backticks among the column lines, case ignored, or
        // the table is not the register's table.
        for (const RegisterTable& t : registerTables()) {
            if (t.name == m_table)
                idColumn = t.idColumn;
        }
        if (!m_createBody.contains(QLatin1Char('`') + idColumn + QLatin1Char('`'),
                                   Qt::CaseInsensitive))
            throw BackupError(
                QStringLiteral("A mentés %1 táblája nem a Tavrelo táblája (nincs %2 oszlopa).")
                    .arg(m_table, idColumn));
    } else if (text.contains(';') || text.contains('\\')) {
        refuseLine();
    } else {
        // Column lines are kept for the id-column check; a line with ';' or a backslash is refused
        // so the CREATE stays one statement.
        m_createBody += QString::fromUtf8(text) + QLatin1Char('\n');
    }
    // Column lines and the closing line pass unchanged; the table name was rewritten on the CREATE
    // line.
    if (out && m_rename) {
        out->append(text);
        out->append('\n');
    }
}

// The values of an INSERT: rows in parentheses, separated by commas, ending with ';'. Outside
// quoted texts only numbers and NULL may stand, so the statement can do nothing but add rows.
void DumpScanner::insertText(const char* p, const char* end) {
    // "(1,'a''b'),(2,NULL);" traced: each '(' at depth 0 counts a row, the doubled quote stays
    // inside the text, commas are skipped, and ';' at depth 0 marks the statement's end.
    while (p < end) {
        const char c = *p;
        if (m_quote) {
            // Inside quotes a backslash makes the next character part of the text, even a quote.
            if (m_escaped)
                m_escaped = false;
            else if (c == '\\')
                m_escaped = true;
            else if (c == m_quote) {
                if (p + 1 < end && p[1] == m_quote)
                    ++p; // a doubled quote stands for itself
                else
                    m_quote = 0;
            }
            ++p;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            ++p;
            continue;
        }
        // After the closing ';' only blanks may follow on the line.
        if (m_afterEnd)
            refuseLine();
        if (c == '(') {
            if (m_depth == 0) {
                // Only the outermost parentheses count as a row.
                ++m_summary.rows[m_table];
                ++m_rowsSoFar;
            }
            ++m_depth;
        } else if (c == ')') {
            if (m_depth == 0)
                refuseLine();
            --m_depth;
        } else if (c == ',') {
        } else if (c == ';') {
            if (m_depth != 0)
                refuseLine();
            m_afterEnd = true;
        } else if (m_depth == 0) {
            refuseLine();
        } else if (c == '\'' || c == '"') {
            m_quote = c;
        } else if (isWordChar(c) || c == '.' || c == '-' || c == '+') {
            // A number (digits, sign, point, exponent, hexadecimal) or NULL.
            const char* word = p;
            while (p < end && (isWordChar(*p) || *p == '.' || *p == '-' || *p == '+'))
                ++p;
            const QByteArray token = QByteArray::fromRawData(word, p - word);
            const char first = token.at(0);
            const bool number = (first >= '0' && first <= '9') || first == '.' ||
                                ((first == '-' || first == '+') && token.size() > 1);
            if (!number && token.compare("NULL", Qt::CaseInsensitive) != 0)
                refuseLine();
            // p already stands past the token.
            continue;
        } else {
            refuseLine();
        }
        ++p;
    }
    // The statement ended on this line, so the next line is a statement again; without a ';' the
    // state stays Insert and the next line continues the values.
    if (m_afterEnd) {
        m_afterEnd = false;
        m_state = State::Top;
    }
}

DumpSummary DumpScanner::finish(QByteArray* out) {
    // A last line without a newline is checked here.
    if (!m_pending.isEmpty()) {
        const QByteArray last = std::move(m_pending);
        m_pending.clear();
        line(last.constData(), last.constData() + last.size(), out);
    }
    if (m_bytes == 0)
        throw BackupError(QStringLiteral("A fájl üres, nincs benne adatmentés."));
    if (!m_headerSeen)
        throw BackupError(kNotADump);
    if (m_state != State::Top || !m_completed)
        throw BackupError(kIncomplete);
    for (const RegisterTable& t : registerTables()) {
        if (!m_created.contains(t.name))
            throw BackupError(
                QStringLiteral("A mentésből hiányzik a(z) %1 tábla, ezért nem tölthető vissza.")
                    .arg(t.name));
        // Gives every table an entry, 0 when the dump had no rows for it.
        m_summary.rows[t.name] += 0;
    }
    return m_summary;
}

const QString DumpScanner::kNotADump = QStringLiteral(
    "A fájl nem a Tavrelo adatmentése (nem MariaDB-adatbázismentés), ezért nem tölthető vissza.");
const QString DumpScanner::kIncomplete = QStringLiteral(
    "A mentés hiányos: a vége hiányzik (nincs meg a zárósora, „-- Dump completed”), a mentés "
    "írása megszakadhatott. Ez a fájl nem tölthető vissza.");

} // namespace backup

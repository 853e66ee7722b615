// Reads a database dump as text, line by line: checks that it is a complete dump of the register
// made by mariadb-dump, counts the rows of each table and, when loading, names the tables anew.
#pragma once

#include "BackupError.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

namespace backup {

struct DumpSummary {
    QDateTime completedAt;       // from the dump's closing line; invalid when it carries no date
    QHash<QString, qint64> rows; // rows per table
    qint64 rowsOf(const QString& table) const { return rows.value(table); }
};

// Only the statement forms mariadb-dump writes for the register's tables are let through: a
// file that holds anything else is refused, so loading it can only ever touch the tables it is
// loaded into.
class DumpScanner {
public:
    // With a rename function, every table name in the dump's statements is written out under
    // the name it returns (the text goes to the output given to feed()).
    using Rename = QString (*)(const QString&);
    explicit DumpScanner(Rename rename = nullptr);

    // The next bytes of the dump. Throws BackupError on the first line that does not belong.
    // Rewritten text is appended to out when a rename function was given.
    void feed(const char* data, qsizetype size, QByteArray* out = nullptr);
    // The end of the dump (a last line without a line end is read here, its text goes to out):
    // throws BackupError unless the dump is complete.
    DumpSummary finish(QByteArray* out = nullptr);

    static const QString kNotADump;
    static const QString kIncomplete;

    // Rows counted so far (all tables).
    qint64 rowsSoFar() const { return m_rowsSoFar; }

private:
    enum class State { Top, CreateBody, Insert };
    void line(const char* begin, const char* end, QByteArray* out);
    void topLine(const QByteArray& text, QByteArray* out);
    void createBodyLine(const QByteArray& text, QByteArray* out);
    void insertText(const char* p, const char* end);
    QString knownTable(const QByteArray& name) const;
    [[noreturn]] void refuseLine() const;
    QByteArray renamed(const QString& table) const;

    Rename m_rename;
    QByteArray m_pending; // an incomplete last line
    qsizetype m_lineNumber = 0;
    qint64 m_bytes = 0;
    State m_state = State::Top;
    bool m_headerSeen = false;
    bool m_completed = false;
    QString m_table; // of the statement being read
    QString m_createBody;
    // Inside an INSERT: nesting depth and the quote character when inside a quoted value.
    int m_depth = 0;
    char m_quote = 0;
    bool m_escaped = false;
    bool m_afterEnd = false; // the INSERT's ';' has been read on this line
    QStringList m_created;
    DumpSummary m_summary;
    qint64 m_rowsSoFar = 0;
};

} // namespace backup

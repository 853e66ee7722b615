/*
 * Wraps one MySQL client handle. connect() opens it lazily with the charset, timeouts, strict
 * session mode and an optional instance lock. run() sends each statement either as a plain text
 * query or, when it has :name parameters, through a cached server-side prepared statement, and
 * copies any result rows into a RowStore. Texts cross the wire in Windows-1250 in both directions.
 * Errors become sql::Error through fail(), which drops the handle and the statement cache when the
 * code means the connection is lost. Transaction state is tracked from the statement text itself,
 * so a connection lost mid-transaction makes later statements fail until a ROLLBACK ends it.
 */
#include "Connection.h"

#include "Cp1250.h"
#include "Error.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <errmsg.h>
#include <mysql.h>
#include <mysqld_error.h>

namespace sql {
namespace {

// Makes the server reject bad values with errors instead of warnings. It is sent on every new
// handle because session variables do not outlive the connection.
constexpr const char* kSessionMode =
    "SET SESSION sql_mode = 'STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,"
    "NO_ENGINE_SUBSTITUTION'";
// Upper bound on cached prepared statements; when it is reached, prepared() empties the whole
// cache rather than evicting one entry.
constexpr int kCacheLimit = 256;

// Maps a column's MySQL wire type to the Kind the RowStore records. Any type not listed, such as
// strings, blobs, TIME or BIT, falls back to Text.
Kind kindOf(const MYSQL_FIELD& f) {
    switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_YEAR:
        return Kind::Integer;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return Kind::Float;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return Kind::Decimal;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return Kind::Date;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return Kind::DateTime;
    default:
        return Kind::Text;
    }
}

// Builds the column list from result metadata, decoding each name from Windows-1250 using its
// explicit length rather than a terminator.
std::vector<Column> columnsOf(MYSQL_RES* meta) {
    std::vector<Column> cols;
    const unsigned n = mysql_num_fields(meta);
    const MYSQL_FIELD* fields = mysql_fetch_fields(meta);
    cols.reserve(n);
    for (unsigned i = 0; i < n; ++i)
        cols.push_back(
            Column{cp1250::decode(fields[i].name, static_cast<int>(fields[i].name_length)),
                   kindOf(fields[i])});
    return cols;
}

// Error codes after which the handle cannot be used again; fail() disconnects on these, so the
// next run() outside a transaction reconnects.
bool connectionLost(unsigned code) {
    switch (code) {
    case CR_SERVER_GONE_ERROR:
    case CR_SERVER_LOST:
    case CR_SERVER_LOST_EXTENDED:
    case CR_CONNECTION_ERROR:
    case CR_CONN_HOST_ERROR:
    case CR_COMMANDS_OUT_OF_SYNC:
    case ER_CONNECTION_KILLED:
    case 4031: // closed by the server after idle timeout
        return true;
    default:
        return false;
    }
}

// Frees a result set when leaving scope.
struct ResultGuard {
    // May be null; the destructor then does nothing.
    MYSQL_RES* res;
    ~ResultGuard() {
        if (res)
            mysql_free_result(res);
    }
};

} // namespace

// A server-side prepared statement, cached by the SQL text it came from.
struct Connection::Prepared {
    MYSQL_STMT* stmt = nullptr;
    // Parameter names in the order of their placeholders in the prepared text; runPrepared binds
    // params positionally by this list.
    QStringList names;
    ~Prepared() {
        if (stmt)
            mysql_stmt_close(stmt);
    }
};

Connection::Connection(Settings settings) : m_settings(std::move(settings)) {}

Connection::~Connection() {
    disconnect();
}

// Disconnects first, so the next statement connects with the new settings and no cached statement
// from the old handle survives.
void Connection::setSettings(const Settings& settings) {
    disconnect();
    m_settings = settings;
}

// Does nothing when already connected. A failed instance lock closes the fresh handle again before
// rethrowing, so the caller never keeps a connection without the lock it asked for.
void Connection::connect() {
    if (m_mysql)
        return;
    connectHandle();
    if (m_instanceLock) {
        try {
            takeInstanceLock();
        } catch (...) {
            disconnect();
            throw;
        }
    }
}

// All options are set between mysql_init and mysql_real_connect, since the client library reads
// them when connecting.
void Connection::connectHandle() {
    MYSQL* m = mysql_init(nullptr);
    if (!m)
        throw Error(CR_OUT_OF_MEMORY, QStringLiteral("Nincs elég memória a kapcsolathoz."));
    const QByteArray charset = m_settings.charset.toLatin1();
    // Connecting waits at most kConnectTimeout seconds: a timeout of 30 gives 10, while a timeout
    // of 5 gives 5.
    const unsigned connectTimeout = std::min(kConnectTimeout, m_settings.timeout);
    const unsigned ioTimeout = m_settings.timeout;
    const my_bool noReconnect = 0; // reconnecting is ours to decide, never the library's
    mysql_options(m, MYSQL_SET_CHARSET_NAME, charset.constData());
    mysql_options(m, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
    mysql_options(m, MYSQL_OPT_READ_TIMEOUT, &ioTimeout);
    mysql_options(m, MYSQL_OPT_WRITE_TIMEOUT, &ioTimeout);
    mysql_options(m, MYSQL_OPT_RECONNECT, &noReconnect);
    // With a socket path set, the host is given as localhost, which makes the client library use
    // that socket instead of TCP.
    const QByteArray host =
        m_settings.socket.isEmpty() ? m_settings.host.toUtf8() : QByteArrayLiteral("localhost");
    const QByteArray user = m_settings.user.toUtf8();
    const QByteArray password = m_settings.password.toUtf8();
    const QByteArray database = m_settings.database.toUtf8();
    const QByteArray socket = m_settings.socket.toUtf8();
    // An empty password and an empty socket are passed as null, the latter so the library's
    // default applies.
    if (!mysql_real_connect(m, host.constData(), user.constData(),
                            password.isEmpty() ? nullptr : password.constData(),
                            database.constData(), m_settings.port,
                            socket.isEmpty() ? nullptr : socket.constData(), 0)) {
        // The error is copied out before mysql_close frees the handle that holds it.
        const Error e(mysql_errno(m), QString::fromUtf8(mysql_error(m)));
        mysql_close(m);
        throw e;
    }
    // A failed session setup also closes the handle, so m_mysql is only ever set to a fully
    // prepared connection.
    if (mysql_query(m, kSessionMode) != 0) {
        const Error e(mysql_errno(m), QString::fromUtf8(mysql_error(m)));
        mysql_close(m);
        throw e;
    }
    // With autocommit on, statements outside an explicit transaction commit one by one.
    mysql_autocommit(m, 1);
    m_mysql = m;
}

// The 8-character prefix leaves 56 characters for the database name, so two databases whose names
// share their first 56 characters share one lock.
QString Connection::instanceLockName(const QString& database) {
    // A lock name holds at most 64 characters.
    return (QStringLiteral("tavrelo:") + database).left(64);
}

// Turning it on while connected takes the lock at once. Turning it off releases nothing; a held
// lock stays until the session ends.
void Connection::setInstanceLock(bool on) {
    m_instanceLock = on;
    if (on && m_mysql)
        takeInstanceLock();
}

// Waits a moment for the lock: the server frees the lock of a program that has just ended a
// little after its connection closes.
void Connection::takeInstanceLock() {
    // GET_LOCK gives 1 when taken, 0 after the 2-second wait and NULL on error; only a single row
    // reading 1 counts as success.
    static const QString statement = QStringLiteral("SELECT GET_LOCK(:name, 2)");
    ParamList params;
    params.setText(QStringLiteral("name"), instanceLockName(m_settings.database));
    RowStore rows;
    // The original text keys the cache, so after the first connect this statement is prepared
    // again only when the cache was emptied.
    const std::shared_ptr<Prepared> p = prepared(statement, parseParams(statement));
    runPrepared(*p, params, &rows, nullptr);
    if (rows.rowCount() != 1 || rows.text(0, 0) != QLatin1String("1"))
        throw Error(kInstanceLocked, QStringLiteral("A program már fut ezen az adatbázison."));
}

// m_inTransaction is left set, which is what lets run() refuse statements after a connection is
// lost mid-transaction.
void Connection::disconnect() {
    m_cache.clear(); // statements first: they belong to the handle
    if (m_mysql) {
        mysql_close(m_mysql);
        m_mysql = nullptr;
    }
}

// The message is decoded into the Error before disconnect() can free the handle that owns it.
void Connection::fail(unsigned code, const char* message) {
    const Error e(code, cp1250::decode(message, static_cast<int>(std::strlen(message))));
    if (connectionLost(code))
        disconnect();
    throw e;
}

// Reads the error from the connection handle, so m_mysql must still be open when this is called.
void Connection::failConnection() {
    fail(mysql_errno(m_mysql), mysql_error(m_mysql));
}

void Connection::failStatement(MYSQL_STMT* stmt) {
    fail(mysql_stmt_errno(stmt), mysql_stmt_error(stmt));
}

// Returns the cached statement for this exact SQL text, or prepares a new one. The cache key is
// the original text with :name placeholders, while the server receives parsed.text. A statement
// that fails to prepare is never inserted.
std::shared_ptr<Connection::Prepared> Connection::prepared(const QString& sqlText,
                                                           const ParsedSql& parsed) {
    if (const auto it = m_cache.constFind(sqlText); it != m_cache.constEnd())
        return *it;
    const QByteArray text = cp1250::encode(parsed.text);
    auto p = std::make_shared<Prepared>();
    p->names = parsed.names;
    p->stmt = mysql_stmt_init(m_mysql);
    if (!p->stmt)
        failConnection();
    if (mysql_stmt_prepare(p->stmt, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        failStatement(p->stmt);
    // Clearing drops only the cache's references; a statement a caller still holds stays open
    // until that caller lets go.
    if (m_cache.size() >= kCacheLimit)
        m_cache.clear();
    m_cache.insert(sqlText, p);
    return p;
}

// Refuses nesting. The flag itself is set by trackTransaction once START TRANSACTION has
// succeeded, not here.
void Connection::begin() {
    if (m_inTransaction)
        throw Error(0, QStringLiteral("Már fut egy tranzakció."));
    run(QStringLiteral("START TRANSACTION"), ParamList{}, nullptr);
}

// After a connection is lost inside a transaction, run() throws here, because the transaction's
// work is already gone.
void Connection::commit() {
    run(QStringLiteral("COMMIT"), ParamList{}, nullptr);
}

void Connection::rollback() {
    if (!m_mysql) {
        m_inTransaction = false; // the server dropped the transaction with the connection
        return;
    }
    run(QStringLiteral("ROLLBACK"), ParamList{}, nullptr);
}

// Statements that open or end a transaction, whoever runs them, keep the state right.
void Connection::trackTransaction(const QString& text) {
    // Only the first 17 characters are examined, the length of START TRANSACTION, trimmed and
    // uppercased. For example, "  begin work" gives BEGIN WORK and sets the flag, while BEGINNING
    // matches nothing.
    const QString head = text.trimmed().left(17).toUpper();
    if (head.startsWith(QLatin1String("START TRANSACTION")) || head == QLatin1String("BEGIN") ||
        head.startsWith(QLatin1String("BEGIN ")))
        m_inTransaction = true;
    else if (head.startsWith(QLatin1String("COMMIT")) || head.startsWith(QLatin1String("ROLLBACK")))
        m_inTransaction = false;
}

void Connection::run(const QString& sqlText, const ParamList& params, RowStore* rows,
                     quint64* affected) {
    // Rows are cleared first, so a failing statement leaves an empty store rather than stale rows.
    if (rows)
        rows->clear();
    // Only texts containing a colon are scanned for :name parameters; if the scan finds no names,
    // the text still goes the plain way.
    const ParsedSql parsed =
        sqlText.contains(QLatin1Char(':')) ? parseParams(sqlText) : ParsedSql{sqlText, {}};
    if (m_inTransaction && !m_mysql) {
        // The connection went down inside a transaction: the server rolled it back. Going on
        // on a new connection would write the rest of it on its own, so it ends here.
        const QString head = parsed.text.trimmed().left(8).toUpper();
        // A ROLLBACK issued after the loss only clears the flag, so the caller can end the lost
        // transaction and carry on.
        if (head.startsWith(QLatin1String("ROLLBACK"))) {
            m_inTransaction = false;
            return;
        }
        throw Error(CR_SERVER_LOST,
                    QStringLiteral("A kapcsolat megszakadt a tranzakció közben; semmi sem "
                                   "került tárolásra."));
    }
    connect();
    // Statements without parameters use the text protocol, which also runs statements the
    // prepared-statement protocol refuses.
    if (parsed.names.isEmpty()) {
        const QByteArray text = cp1250::encode(parsed.text);
        runPlain(text, rows, affected);
    } else {
        // Held here so a failure that drops the cache cannot free it under us.
        const std::shared_ptr<Prepared> p = prepared(sqlText, parsed);
        runPrepared(*p, params, rows, affected);
    }
    // This is reached only after success, so a failed COMMIT or START TRANSACTION leaves the flag
    // as it was.
    trackTransaction(parsed.text);
}

// mysql_use_result streams rows from the server, so every row must be read before the next
// statement. The guard frees the result even when an error throws mid-read.
void Connection::runPlain(const QByteArray& text, RowStore* rows, quint64* affected) {
    if (mysql_real_query(m_mysql, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        failConnection();
    m_lastInsertId = mysql_insert_id(m_mysql);
    MYSQL_RES* res = mysql_use_result(m_mysql);
    const ResultGuard guard{res};
    // When there is no result set, a non-zero field count means rows were due and reading them
    // failed; otherwise the statement returns none.
    if (!res) {
        if (mysql_field_count(m_mysql) != 0)
            failConnection();
        if (affected)
            *affected = mysql_affected_rows(m_mysql);
        return;
    }
    RowStore local;
    // Without a caller store the rows still have to be drained, so they go into a local store that
    // is discarded.
    RowStore& out = rows ? *rows : local;
    out.setColumns(columnsOf(res));
    const unsigned n = mysql_num_fields(res);
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        const unsigned long* lengths = mysql_fetch_lengths(res);
        for (unsigned i = 0; i < n; ++i) {
            // SQL NULL arrives as a null pointer, unlike an empty string, which has a pointer and
            // length 0.
            if (row[i])
                out.addCell(row[i], lengths[i]);
            else
                out.addNull();
        }
    }
    // mysql_fetch_row returns null both at the end and on error; the error code tells the two
    // apart.
    if (mysql_errno(m_mysql) != 0)
        failConnection();
    // Statements that return rows report 0 affected rows.
    if (affected)
        *affected = 0;
}

// Binds each named parameter by position, executes, then fetches rows through typed result buffers
// and turns each value into text for the RowStore.
void Connection::runPrepared(Prepared& p, const ParamList& params, RowStore* rows,
                             quint64* affected) {
    MYSQL_STMT* stmt = p.stmt;
    const int n = p.names.size();
    // The value vectors are sized up front and never resized, so the pointers stored in the binds
    // stay valid through execute.
    std::vector<MYSQL_BIND> binds(static_cast<size_t>(n));
    std::vector<QByteArray> texts(static_cast<size_t>(n));
    std::vector<long long> ints(static_cast<size_t>(n));
    std::vector<double> reals(static_cast<size_t>(n));
    std::vector<MYSQL_TIME> dates(static_cast<size_t>(n));
    std::vector<unsigned long> lengths(static_cast<size_t>(n));
    // Encode every text before anything is sent: a character cp1250 can't hold stops here.
    for (int i = 0; i < n; ++i) {
        const Param v = params.get(p.names.at(i));
        MYSQL_BIND& b = binds[i];
        // Zeroing clears is_null, length and is_unsigned, so each case fills only the fields it
        // needs.
        std::memset(&b, 0, sizeof b);
        switch (v.type) {
        case Param::Type::Null:
            b.buffer_type = MYSQL_TYPE_NULL;
            break;
        case Param::Type::Text:
            texts[i] = cp1250::encode(v.text);
            lengths[i] = static_cast<unsigned long>(texts[i].size());
            b.buffer_type = MYSQL_TYPE_STRING;
            b.buffer = texts[i].data();
            b.buffer_length = lengths[i];
            b.length = &lengths[i];
            break;
        case Param::Type::Integer:
            ints[i] = v.integer;
            b.buffer_type = MYSQL_TYPE_LONGLONG;
            b.buffer = &ints[i];
            break;
        case Param::Type::Float:
            reals[i] = v.real;
            b.buffer_type = MYSQL_TYPE_DOUBLE;
            b.buffer = &reals[i];
            break;
        case Param::Type::Date: {
            MYSQL_TIME& t = dates[i];
            std::memset(&t, 0, sizeof t);
            // Only the date part is sent; the time fields stay zero from the memset.
            t.year = static_cast<unsigned>(v.date.year());
            t.month = static_cast<unsigned>(v.date.month());
            t.day = static_cast<unsigned>(v.date.day());
            t.time_type = MYSQL_TIMESTAMP_DATE;
            b.buffer_type = MYSQL_TYPE_DATE;
            b.buffer = &t;
            break;
        }
        }
    }
    // No parameters to bind means bind_param is skipped.
    if (n > 0 && mysql_stmt_bind_param(stmt, binds.data()))
        failStatement(stmt);
    if (mysql_stmt_execute(stmt) != 0)
        failStatement(stmt);
    // The insert id and affected rows are read right after execute, before any result is fetched.
    m_lastInsertId = mysql_stmt_insert_id(stmt);
    if (affected)
        *affected = mysql_stmt_affected_rows(stmt);
    // Metadata exists only for statements that return rows; without it there is nothing to fetch.
    MYSQL_RES* meta = mysql_stmt_result_metadata(stmt);
    const ResultGuard guard{meta};
    if (!meta)
        return;

    RowStore local;
    RowStore& out = rows ? *rows : local;
    out.setColumns(columnsOf(meta));
    const unsigned cols = mysql_num_fields(meta);
    const MYSQL_FIELD* fields = mysql_fetch_fields(meta);
    std::vector<MYSQL_BIND> rb(cols);
    std::vector<QByteArray> buf(cols);
    std::vector<long long> ri(cols);
    std::vector<double> rd(cols);
    std::vector<MYSQL_TIME> rt(cols);
    std::vector<unsigned long> rl(cols);
    std::vector<my_bool> rnull(cols);
    std::vector<my_bool> rerr(cols);
    for (unsigned c = 0; c < cols; ++c) {
        MYSQL_BIND& b = rb[c];
        std::memset(&b, 0, sizeof b);
        b.length = &rl[c];
        b.is_null = &rnull[c];
        b.error = &rerr[c];
        // Each column kind gets a buffer of matching C type. Decimal and Text share a 256-byte
        // string buffer, and longer values are fetched again below.
        switch (out.columns()[c].kind) {
        case Kind::Integer:
            b.buffer_type = MYSQL_TYPE_LONGLONG;
            b.buffer = &ri[c];
            // The unsigned flag is kept so that formatting reads the 64-bit buffer as unsigned for
            // BIGINT UNSIGNED columns.
            b.is_unsigned = (fields[c].flags & UNSIGNED_FLAG) != 0;
            break;
        case Kind::Float:
            b.buffer_type = MYSQL_TYPE_DOUBLE;
            b.buffer = &rd[c];
            break;
        case Kind::Date:
        case Kind::DateTime:
            // Dates are fetched as DATETIME too; the Date kind later decides whether the time part
            // is printed.
            b.buffer_type = MYSQL_TYPE_DATETIME;
            b.buffer = &rt[c];
            break;
        default:
            buf[c].resize(256);
            b.buffer_type = MYSQL_TYPE_STRING;
            b.buffer = buf[c].data();
            b.buffer_length = static_cast<unsigned long>(buf[c].size());
            break;
        }
    }
    if (mysql_stmt_bind_result(stmt, rb.data()))
        failStatement(stmt);
    // 64 bytes hold any 64-bit integer, the shortest form of any double and both date layouts.
    char number[64];
    for (;;) {
        const int rc = mysql_stmt_fetch(stmt);
        if (rc == MYSQL_NO_DATA)
            break;
        // Only 1 is an error. MYSQL_DATA_TRUNCATED passes, because long string columns are caught
        // by their length and fetched whole.
        if (rc == 1) {
            // The pending result is freed before throwing, so the cached statement carries no
            // half-read rows.
            mysql_stmt_free_result(stmt);
            failStatement(stmt);
        }
        for (unsigned c = 0; c < cols; ++c) {
            if (rnull[c]) {
                out.addNull();
                continue;
            }
            switch (out.columns()[c].kind) {
            case Kind::Integer: {
                // An unsigned value of 18446744073709551615 sits in the signed buffer as -1; the
                // cast back prints the original digits.
                const auto r = rb[c].is_unsigned
                                   ? std::to_chars(number, number + sizeof number,
                                                   static_cast<unsigned long long>(ri[c]))
                                   : std::to_chars(number, number + sizeof number, ri[c]);
                out.addCell(number, static_cast<size_t>(r.ptr - number));
                break;
            }
            case Kind::Float: {
                // to_chars without a format gives the shortest text that reads back to the same
                // double, with a dot regardless of locale: 0.1 prints as 0.1.
                const auto r = std::to_chars(number, number + sizeof number, rd[c]);
                out.addCell(number, static_cast<size_t>(r.ptr - number));
                break;
            }
            case Kind::Date:
            case Kind::DateTime: {
                const MYSQL_TIME& t = rt[c];
                // Dates print as a four-digit year, month and day with leading zeros; datetimes
                // add hours, minutes and seconds and drop any fraction.
                const int len =
                    out.columns()[c].kind == Kind::Date
                        ? std::snprintf(number, sizeof number, "%04u-%02u-%02u", t.year, t.month,
                                        t.day)
                        : std::snprintf(number, sizeof number, "%04u-%02u-%02u %02u:%02u:%02u",
                                        t.year, t.month, t.day, t.hour, t.minute, t.second);
                out.addCell(number, static_cast<size_t>(len));
                break;
            }
            default:
                // rl holds the full length even though the buffer got only its first 256 bytes. A
                // 300-byte value, for example, is fetched again into a 300-byte array starting at
                // offset 0.
                if (rl[c] > static_cast<unsigned long>(buf[c].size())) {
                    // Longer than the buffer: fetch this column again, whole.
                    QByteArray whole(static_cast<int>(rl[c]), Qt::Uninitialized);
                    MYSQL_BIND one;
                    std::memset(&one, 0, sizeof one);
                    one.buffer_type = MYSQL_TYPE_STRING;
                    one.buffer = whole.data();
                    one.buffer_length = rl[c];
                    if (mysql_stmt_fetch_column(stmt, &one, c, 0) != 0) {
                        mysql_stmt_free_result(stmt);
                        failStatement(stmt);
                    }
                    out.addCell(whole.constData(), rl[c]);
                } else {
                    out.addCell(buf[c].constData(), rl[c]);
                }
                break;
            }
        }
    }
    // Releases the fetched result so the cached statement can be executed again.
    mysql_stmt_free_result(stmt);
}

} // namespace sql

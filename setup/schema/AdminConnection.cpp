/*
 * Wraps the MariaDB C client for set-up work. The constructor connects by TCP when a host is
 * given, otherwise over the local socket, and allows several statements in one query. exec runs a
 * statement batch and drains every result it gives. query returns the first result's rows as
 * strings and leaves the connection ready for the next statement. Every failure becomes an Error
 * that carries the server's message and error code.
 */
#include "AdminConnection.h"

#include "Error.h"
#include "Identifier.h"

#include <QByteArray>
#include <memory>

namespace setup {

namespace {
struct ResultDeleter {
    // The deleter frees a result on every exit, including the throws from fail.
    void operator()(MYSQL_RES* result) const { mysql_free_result(result); }
};
using Result = std::unique_ptr<MYSQL_RES, ResultDeleter>;

constexpr unsigned connectTimeoutSeconds = 10;
} // namespace

QString AdminLogin::describe() const {
    if (!host.isEmpty())
        return QStringLiteral("%1@%2:%3").arg(user, host).arg(port ? port : 3306);
    return QStringLiteral("%1@%2").arg(
        user, socket.isEmpty() ? QStringLiteral("localhost (alapértelmezett socket)") : socket);
}

AdminConnection::AdminConnection(const AdminLogin& login) : mysql_(mysql_init(nullptr)) {
    if (!mysql_)
        throw Error(QStringLiteral("Nincs elég memória az adatbázis-kapcsolathoz."));
    // utf8mb4 matches the toUtf8 and fromUtf8 conversions used for every text sent and received.
    mysql_options(mysql_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    mysql_options(mysql_, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeoutSeconds);

    const QByteArray host = login.host.toUtf8();
    const QByteArray socket = login.socket.toUtf8();
    const QByteArray user = login.user.toUtf8();
    const QByteArray password = login.password.toUtf8();
    const bool byTcp = !login.host.isEmpty();
    // Without a host, the client is held to the socket protocol; "localhost" is passed below and,
    // with no socket given, a null path leaves the library's default socket.
    if (!byTcp) {
        const unsigned protocol = MYSQL_PROTOCOL_SOCKET;
        mysql_options(mysql_, MYSQL_OPT_PROTOCOL, &protocol);
    }
    // An empty password is passed as null, and no database is chosen; CLIENT_MULTI_STATEMENTS lets
    // exec send several statements separated by ';'.
    const MYSQL* ok = mysql_real_connect(
        mysql_, byTcp ? host.constData() : "localhost", user.constData(),
        login.password.isEmpty() ? nullptr : password.constData(), nullptr,
        byTcp ? (login.port ? login.port : 3306) : 0,
        !byTcp && !login.socket.isEmpty() ? socket.constData() : nullptr, CLIENT_MULTI_STATEMENTS);
    if (!ok) {
        const QString message = QString::fromUtf8(mysql_error(mysql_));
        const unsigned code = mysql_errno(mysql_);
        // The message and code are read before mysql_close frees the handle; the null pointer
        // keeps the destructor from closing it twice.
        mysql_close(mysql_);
        mysql_ = nullptr;
        throw Error(QStringLiteral("Nem sikerült kapcsolódni az adatbázis-kiszolgálóhoz (%1): %2")
                        .arg(login.describe(), message),
                    code);
    }
}

AdminConnection::~AdminConnection() {
    if (mysql_)
        mysql_close(mysql_);
}

void AdminConnection::fail(const QString& what) const {
    // Always throws, with the server's message first and the failing statement after it.
    throw Error(QStringLiteral("Hiba: %1\n%2").arg(QString::fromUtf8(mysql_error(mysql_)), what),
                mysql_errno(mysql_));
}

void AdminConnection::exec(const QString& sql) const {
    const QByteArray text = sql.toUtf8();
    if (mysql_real_query(mysql_, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        fail(sql);
    for (;;) {
        Result discarded(mysql_store_result(mysql_));
        // A null result with a nonzero field count means rows were due but could not be read; with
        // zero fields the statement had no rows.
        if (!discarded && mysql_field_count(mysql_) != 0)
            fail(sql);
        // mysql_next_result gives 0 when another result follows, -1 when there are no more, and a
        // positive value when a later statement failed.
        const int next = mysql_next_result(mysql_);
        if (next > 0)
            fail(sql);
        if (next < 0)
            return;
    }
}

QList<QStringList> AdminConnection::query(const QString& sql) const {
    const QByteArray text = sql.toUtf8();
    if (mysql_real_query(mysql_, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        fail(sql);
    Result result(mysql_store_result(mysql_));
    if (!result) {
        if (mysql_field_count(mysql_) != 0)
            fail(sql);
        return {};
    }
    QList<QStringList> rows;
    const unsigned columns = mysql_num_fields(result.get());
    while (const MYSQL_ROW row = mysql_fetch_row(result.get())) {
        // The lengths let values with embedded zero bytes come through whole.
        const unsigned long* lengths = mysql_fetch_lengths(result.get());
        QStringList values;
        values.reserve(static_cast<qsizetype>(columns));
        for (unsigned i = 0; i < columns; ++i)
            values << (row[i] ? QString::fromUtf8(row[i], static_cast<qsizetype>(lengths[i]))
                              : QString());
        rows << values;
    }
    result.reset();
    // Leave the connection ready for the next statement even if more results follow.
    while (mysql_next_result(mysql_) == 0)
        Result(mysql_store_result(mysql_));
    return rows;
}

void AdminConnection::useDatabase(const QString& name) const {
    // The name goes through quotedIdentifier rather than into the statement as it is.
    exec(QStringLiteral("USE %1").arg(quotedIdentifier(name)));
}

} // namespace setup

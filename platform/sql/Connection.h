// The one database connection: connects on demand, runs one statement at a time.
#pragma once

#include "Params.h"
#include "RowStore.h"
#include "Settings.h"

#include <QHash>
#include <memory>

struct st_mysql;
struct st_mysql_stmt;

namespace sql {

class Connection {
public:
    explicit Connection(Settings settings = Settings::fromEnvironment());
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const Settings& settings() const { return m_settings; }
    void setSettings(const Settings& settings);

    // Connects (throws sql::Error); sets the session's strict sql_mode and, when asked for,
    // takes the instance lock.
    void connect();
    void disconnect();
    bool connected() const { return m_mysql != nullptr; }

    // Runs one statement whose :name parameters are bound from params. Rows, when the
    // statement returns any, go to rows; connects first when the connection is not open.
    // A lost connection is dropped, so the next statement connects again, except inside a
    // transaction: there every statement fails until the transaction is ended.
    void run(const QString& sqlText, const ParamList& params, RowStore* rows,
             quint64* affectedRows = nullptr);

    // The identifier the server gave the row the last insert added (0 when it gave none).
    quint64 lastInsertId() const { return m_lastInsertId; }

    // Transactions; Transaction (Transaction.h) is the guard that uses these.
    void begin();
    void commit();
    // Never throws when the connection is gone: the server has rolled back by itself then.
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // One program per database: with this on, every connect takes the server-side named lock of
    // the database and fails with kInstanceLocked when another session holds it.
    void setInstanceLock(bool on);
    static QString instanceLockName(const QString& database);
    static constexpr unsigned kInstanceLocked = 90001;

    // Seconds connecting may take at most; statements wait Settings::timeout.
    static constexpr unsigned kConnectTimeout = 10;

private:
    struct Prepared;
    std::shared_ptr<Prepared> prepared(const QString& sqlText, const ParsedSql& parsed);
    void runPlain(const QByteArray& text, RowStore* rows, quint64* affected);
    void runPrepared(Prepared& p, const ParamList& params, RowStore* rows, quint64* affected);
    [[noreturn]] void fail(unsigned code, const char* message);
    [[noreturn]] void failStatement(st_mysql_stmt* stmt);
    [[noreturn]] void failConnection();

    void connectHandle();
    void takeInstanceLock();
    void trackTransaction(const QString& text);

    Settings m_settings;
    st_mysql* m_mysql = nullptr;
    QHash<QString, std::shared_ptr<Prepared>> m_cache;
    bool m_inTransaction = false;
    quint64 m_lastInsertId = 0;
    bool m_instanceLock = false;
};

} // namespace sql

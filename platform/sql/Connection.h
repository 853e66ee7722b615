// The one database connection: connects on demand, runs one statement at a time.
#pragma once

#include "Params.h"
#include "RowStore.h"
#include "Settings.h"

#include <QElapsedTimer>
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

    // Connects (throws sql::Error); sets the session's strict sql_mode.
    void connect();
    void disconnect();
    bool connected() const { return m_mysql != nullptr; }

    // Runs one statement whose :name parameters are bound from params. Rows, when the
    // statement returns any, go to rows; connects first when the connection is not open.
    // A lost connection is dropped, so the next statement connects again.
    // A read is answered from the rows of the same statement read before when the program has
    // written nothing since and they are younger than readReuseMs(): the program is the
    // register's only client, so those are still the database's rows. Any statement run without
    // `rows` (an execute) counts as a write.
    void run(const QString& sqlText, const ParamList& params, RowStore* rows,
             quint64* affectedRows = nullptr, bool reuseReads = true);
    // Forgets every read kept for reuse (the database was changed behind the program's back).
    void forgetReads();
    static constexpr qint64 readReuseMs = 5000;

private:
    struct Prepared;
    std::shared_ptr<Prepared> prepared(const QString& sqlText, const ParsedSql& parsed);
    void runPlain(const QByteArray& text, RowStore* rows, quint64* affected);
    void runPrepared(Prepared& p, const ParamList& params, RowStore* rows, quint64* affected);
    [[noreturn]] void fail(unsigned code, const char* message);
    [[noreturn]] void failStatement(st_mysql_stmt* stmt);
    [[noreturn]] void failConnection();

    struct KeptRead {
        RowStore rows;
        qint64 readAt;
    };
    static QString readKey(const QString& sqlText, const QStringList& names,
                           const ParamList& params);
    void keepRead(const QString& key, const RowStore& rows);

    Settings m_settings;
    QHash<QString, KeptRead> m_reads;
    st_mysql* m_mysql = nullptr;
    QHash<QString, std::shared_ptr<Prepared>> m_cache;
    QElapsedTimer m_clock;
};

} // namespace sql

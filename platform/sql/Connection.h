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

    // Connects (throws sql::Error); sets the session's strict sql_mode.
    void connect();
    void disconnect();
    bool connected() const { return m_mysql != nullptr; }

    // Runs one statement whose :name parameters are bound from params. Rows, when the
    // statement returns any, go to rows; connects first when the connection is not open.
    // A lost connection is dropped, so the next statement connects again.
    void run(const QString& sqlText, const ParamList& params, RowStore* rows,
             quint64* affectedRows = nullptr);

private:
    struct Prepared;
    std::shared_ptr<Prepared> prepared(const QString& sqlText);
    void runPlain(const QByteArray& text, RowStore* rows, quint64* affected);
    void runPrepared(Prepared& p, const ParamList& params, RowStore* rows, quint64* affected);
    [[noreturn]] void fail(unsigned code, const char* message);
    [[noreturn]] void failStatement(st_mysql_stmt* stmt);
    [[noreturn]] void failConnection();

    Settings m_settings;
    st_mysql* m_mysql = nullptr;
    QHash<QString, std::shared_ptr<Prepared>> m_cache;
};

} // namespace sql

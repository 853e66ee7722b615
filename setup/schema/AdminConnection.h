// An administrator's connection to the server, for creating databases, users and tables.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <mysql.h>

namespace setup {

// Where and as whom to connect. With no host the local socket is used (the client library's
// default socket when none is given), which is how root logs in on Debian (unix_socket).
struct AdminLogin {
    QString host;
    unsigned port = 0;
    QString socket;
    QString user = QStringLiteral("root");
    QString password; // never printed

    // "root@/run/mysqld/mysqld.sock" or "root@127.0.0.1:3306": for messages, no password.
    QString describe() const;
};

class AdminConnection {
public:
    // Connects with the utf8mb4 character set; throws setup::Error when the server refuses.
    explicit AdminConnection(const AdminLogin& login);
    ~AdminConnection();
    AdminConnection(const AdminConnection&) = delete;
    AdminConnection& operator=(const AdminConnection&) = delete;

    MYSQL* handle() const { return mysql_; }

    // Runs one or more statements separated by ';', discarding any rows; throws on the first
    // failing statement.
    void exec(const QString& sql) const;

    // Rows of a single statement's result as text; a NULL reads as a null QString.
    QList<QStringList> query(const QString& sql) const;

    void useDatabase(const QString& name) const;

private:
    [[noreturn]] void fail(const QString& what) const;

    MYSQL* mysql_ = nullptr;
};

} // namespace setup

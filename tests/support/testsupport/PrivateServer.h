// A MariaDB server of a test's own: own data directory, port and socket, removed afterwards.
#pragma once

#include "schema/AdminConnection.h"
#include "sql/Settings.h"

#include <QString>
#include <QTemporaryDir>
#include <sys/types.h>

namespace testsupport {

// Initialises a data directory in a temporary folder (under TAVRELO_SERVER_TMP if set) and starts
// mariadbd on a free port with the server options of scripts/mariadb.cnf; stop() and start() take
// it down and bring it back on the same port (for reconnection tests). The destructor stops it and
// removes its data. Throws std::runtime_error when the server cannot be set up or does not answer.
class PrivateServer {
public:
    PrivateServer();
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    void start(); // returns once the server answers
    void stop();  // returns once the server has shut down
    // Stops and resumes the running server's process (SIGSTOP / SIGCONT): a hung server.
    void freeze();
    void thaw();
    bool isRunning() const { return pid_ > 0; }

    unsigned port() const { return port_; }
    QString socket() const;
    setup::AdminLogin adminLogin() const;

    // The program's settings for this server: TCP to 127.0.0.1 on its port, like in production.
    sql::Settings settings(const QString& database) const;

    // Points TAVRELO_DB_HOST, _PORT, _SOCKET (empty) and TAVRELO_TEST_ADMIN_SOCKET at this
    // server, so that useFreshDatabase() and sql::Settings::fromEnvironment() use it.
    void exportToEnvironment() const;

private:
    QString path(const char* name) const;
    QString logTail() const;

    QTemporaryDir dir_;
    unsigned port_ = 0;
    pid_t pid_ = 0;
};

} // namespace testsupport

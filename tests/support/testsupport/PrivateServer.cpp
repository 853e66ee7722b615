/*
 * Runs a MariaDB server of its own as a child process for a test. The constructor makes a
 * temporary directory, runs mariadb-install-db into it, picks a free loopback port and calls
 * start(). start() spawns mariadbd and polls with an administrator connection until it answers.
 * stop() signals and reaps the process, and the destructor calls stop() before QTemporaryDir
 * removes the files. pid_ is the shared state: nonzero while a child is taken to be running, and
 * start, stop, freeze and thaw each check it first.
 */
#include "PrivateServer.h"

#include "OsUser.h"
#include "schema/Error.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

namespace {

// Both are milliseconds and bound each wait on its own, so a stop that ends in SIGKILL may take up
// to twice stopTimeoutMs.
constexpr int startTimeoutMs = 60000;
constexpr int stopTimeoutMs = 60000;

// Every setup failure leaves as std::runtime_error carrying the message, often with a log
// appended.
[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

// A port nobody listens on now: the kernel's pick for a socket bound to port 0.
unsigned freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        fail(QStringLiteral("socket() failed"));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(fd);
    if (!ok)
        fail(QStringLiteral("no free port on 127.0.0.1"));
    return ntohs(address.sin_port);
}

// Starts a program with its output in logFile; the child dies with the test if that crashes.
pid_t spawn(const QStringList& arguments, const QString& logFile) {
    // The QByteArrays stay in storage so the char pointers in argv remain valid through fork and
    // execvp. argv ends with the null pointer execvp requires.
    std::vector<QByteArray> storage;
    for (const QString& argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The log path is converted before fork, so the child makes only system calls.
    const QByteArray log = logFile.toLocal8Bit();

    const pid_t pid = ::fork();
    if (pid < 0)
        fail(QStringLiteral("fork() failed"));
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // stdout and stderr both append to the log file. If it cannot be opened, the child keeps
        // the inherited streams.
        const int out = ::open(log.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (out >= 0) {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
            ::close(out);
        }
        // Standard input comes from /dev/null. If execvp fails, the child ends with status 127,
        // which the installer check counts as failure.
        const int in = ::open("/dev/null", O_RDONLY);
        if (in >= 0)
            ::dup2(in, STDIN_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// Waits up to timeoutMs for the child; true when it has ended (its status in *status).
bool waitFor(pid_t pid, int timeoutMs, int* status) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // Polls every 50 ms with WNOHANG. ECHILD means the child was already reaped, which also
        // counts as ended, and *status is then left as it was.
        const pid_t done = ::waitpid(pid, status, WNOHANG);
        if (done == pid || (done < 0 && errno == ECHILD))
            return true;
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
}

QStringList serverIdentity() {
    // Under root, the server gets --user=root explicitly; for any other user no option is added.
    return ::geteuid() == 0 ? QStringList{QStringLiteral("--user=root")} : QStringList{};
}

QString serverOptionsFile() {
    // Installer and server read the same options file, whose path is fixed at build time.
    return QStringLiteral("--defaults-file=") + QStringLiteral(TAVRELO_SERVER_CNF);
}

} // namespace

// Under TAVRELO_SERVER_TMP when scripts/test chose a quick place, else the temporary folder.
PrivateServer::PrivateServer()
    : dir_(qEnvironmentVariable("TAVRELO_SERVER_TMP", QDir::tempPath()) +
           QStringLiteral("/tavrelo-server-XXXXXX")) {
    // QTemporaryDir replaces XXXXXX with a unique suffix; isValid() is false when the directory
    // could not be made.
    if (!dir_.isValid())
        fail(QStringLiteral("cannot create a temporary directory"));
    // Temporary tables in a folder of this server's own: servers set up side by side clash in /tmp.
    QDir(dir_.path()).mkdir(QStringLiteral("tmp"));
    // With socket authentication for root, the administrator logs in over the socket by OS
    // identity with no password. That is the login adminLogin() builds.
    QStringList install{QStringLiteral("mariadb-install-db"),
                        serverOptionsFile(),
                        QStringLiteral("--datadir=") + path("mariadb"),
                        QStringLiteral("--tmpdir=") + path("tmp"),
                        QStringLiteral("--auth-root-authentication-method=socket"),
                        QStringLiteral("--skip-test-db")};
    install << serverIdentity();
    int status = 0;
    const pid_t installer = spawn(install, path("install.log"));
    const bool ended = waitFor(installer, startTimeoutMs, &status);
    // A timeout, a death by signal and a nonzero exit all end in the same exception, with the
    // install log appended.
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (!ended) {
            ::kill(installer, SIGKILL);
            waitFor(installer, stopTimeoutMs, &status);
        }
        QFile log(path("install.log"));
        // If the log cannot be opened, readAll returns nothing and the message carries no log
        // text.
        log.open(QIODevice::ReadOnly);
        fail(QStringLiteral("mariadb-install-db failed:\n") +
             QString::fromLocal8Bit(log.readAll()));
    }
    // The port is chosen once. start() after stop() reuses it, so clients reconnect to the same
    // address.
    port_ = freePort();
    start();
}

PrivateServer::~PrivateServer() {
    try {
        // stop() is a no-op when pid_ is 0.
        stop();
    } catch (...) {
        // A destructor must not throw; the temporary directory goes in any case.
    }
}

QString PrivateServer::path(const char* name) const {
    // Every file of this server lives inside the temporary directory.
    return dir_.filePath(QLatin1String(name));
}

QString PrivateServer::socket() const {
    return path("mysqld.sock");
}

QString PrivateServer::logTail() const {
    QFile log(path("mariadb.log"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = log.readAll();
    // Only the last 3000 bytes of the error log go into exception messages.
    return QString::fromLocal8Bit(text.right(3000));
}

void PrivateServer::start() {
    if (isRunning())
        return;
    // The -throwaway suffix makes mariadbd also read the option groups with that suffix in the
    // options file, on top of the plain groups the installer used.
    QStringList command{QStringLiteral("mariadbd"),
                        serverOptionsFile(),
                        QStringLiteral("--defaults-group-suffix=-throwaway"),
                        QStringLiteral("--datadir=") + path("mariadb"),
                        QStringLiteral("--tmpdir=") + path("tmp"),
                        QStringLiteral("--port=%1").arg(port_),
                        QStringLiteral("--socket=") + socket(),
                        QStringLiteral("--pid-file=") + path("mysqld.pid"),
                        QStringLiteral("--log-error=") + path("mariadb.log")};
    command << serverIdentity();
    pid_ = spawn(command, path("mariadbd.out"));

    QElapsedTimer timer;
    timer.start();
    for (;;) {
        try {
            // Readiness means an administrator connection succeeds; the probe is dropped at once.
            // While the server is not listening, the connection throws setup::Error, which is
            // swallowed.
            const setup::AdminConnection probe(adminLogin());
            return;
        } catch (const setup::Error&) {
            // not answering yet
        }
        int status = 0;
        // A server that exits while starting is reaped here. pid_ is cleared first, so the
        // destructor's stop() does not signal an old pid.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = 0;
            fail(QStringLiteral("mariadbd ended at start:\n") + logTail());
        }
        if (timer.elapsed() > startTimeoutMs) {
            // The server that never answered is stopped before the exception, so it is not left
            // running.
            stop();
            fail(QStringLiteral("mariadbd did not answer in time:\n") + logTail());
        }
        // Probes are repeated every 100 ms until startTimeoutMs.
        QThread::msleep(100);
    }
}

void PrivateServer::stop() {
    if (!isRunning())
        return;
    ::kill(pid_, SIGCONT); // a frozen server cannot shut down
    ::kill(pid_, SIGTERM);
    int status = 0;
    // SIGTERM comes first. If the process has not ended within stopTimeoutMs, it is killed with
    // SIGKILL and reaped.
    if (!waitFor(pid_, stopTimeoutMs, &status)) {
        ::kill(pid_, SIGKILL);
        waitFor(pid_, stopTimeoutMs, &status);
    }
    // pid_ is cleared even when the wait after SIGKILL timed out.
    pid_ = 0;
}

void PrivateServer::freeze() {
    if (!isRunning())
        return;
    ::kill(pid_, SIGSTOP);
    // Every thread of the server stops a little later than the call returns: wait for it.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < stopTimeoutMs) {
        // In /proc/<pid>/stat the state letter comes two characters after the parenthesis that
        // closes the command name. lastIndexOf is used because the name itself may contain ')'.
        // For "1234 (mariadbd) T …", close+2 lands on 'T', the stopped state. If that is never
        // seen within stopTimeoutMs, the loop just ends.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid_));
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray text = stat.readAll();
            const int close = text.lastIndexOf(')');
            if (close > 0 && text.size() > close + 2 && text.at(close + 2) == 'T')
                return;
        }
        QThread::msleep(10);
    }
}

void PrivateServer::thaw() {
    // A resumed server answers again without a restart, so pid_ and the port stay as they are.
    if (isRunning())
        ::kill(pid_, SIGCONT);
}

setup::AdminLogin PrivateServer::adminLogin() const {
    setup::AdminLogin login;
    // Socket and OS user only, no password, to match the socket authentication chosen at install.
    login.socket = socket();
    login.user = osUserName();
    return login;
}

sql::Settings PrivateServer::settings(const QString& database) const {
    sql::Settings s;
    // The socket is cleared, so these settings always use TCP to the loopback port. User and
    // password keep their sql::Settings defaults.
    s.host = QStringLiteral("127.0.0.1");
    s.port = port_;
    s.socket.clear();
    s.database = database;
    return s;
}

void PrivateServer::exportToEnvironment() const {
    // These change this process's environment, which later testsupport calls read and child
    // processes inherit. The empty TAVRELO_DB_SOCKET matches settings(), which clears the socket.
    qputenv("TAVRELO_DB_HOST", "127.0.0.1");
    qputenv("TAVRELO_DB_PORT", QByteArray::number(port_));
    qputenv("TAVRELO_DB_SOCKET", QByteArray());
    qputenv("TAVRELO_TEST_ADMIN_SOCKET", socket().toLocal8Bit());
    qputenv("TAVRELO_TEST_ADMIN_USER", adminLogin().user.toLocal8Bit());
}

} // namespace testsupport

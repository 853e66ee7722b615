/*
 * Measures the mariadb client itself as a baseline. readyClient builds the arguments and
 * environment, oneRun pipes statements into one client process and times it from start to exit,
 * bestOf keeps the fastest of several such runs, and clientMs subtracts the best time of a bare
 * "SELECT 1;" from the best time of the real statements. peakMegabytes reads this process's peak
 * resident size from getrusage.
 */
#include "ClientFloor.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <sys/resource.h>

namespace bench {
namespace {

// One run of the client over the statements on its standard input; -1 on failure.
double oneRun(const sql::Settings& settings, const QByteArray& statements) {

    QProcess client;
    const QStringList arguments = readyClient(settings, client);
    client.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    // The timer starts before the process does, so start-up and connection are included here;
    // clientMs takes them off afterwards.
    timer.start();
    client.start(QStringLiteral("mariadb"), arguments);
    client.write(statements);
    client.closeWriteChannel();
    // A ten-minute limit (600000 ms); a timeout, crash or nonzero exit prints the client's
    // standard error and yields -1.
    if (!client.waitForFinished(600000) || client.exitStatus() != QProcess::NormalExit ||
        client.exitCode() != 0) {
        std::printf("  mariadb client failed: %s\n", client.readAllStandardError().constData());
        return -1;
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double bestOf(const sql::Settings& settings, const QByteArray& statements, int runs) {
    // Starts at the largest double so the first run always replaces it; one failed run makes the
    // whole result -1.
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i) {
        const double ms = oneRun(settings, statements);
        if (ms < 0)
            return -1;
        best = std::min(best, ms);
    }
    return best;
}

} // namespace

QStringList readyClient(const sql::Settings& settings, QProcess& client) {
    // --no-defaults keeps option files from changing the connection, -N drops column headers and
    // -B gives plain batch output.
    QStringList arguments{QStringLiteral("--no-defaults"), QStringLiteral("-N"),
                          QStringLiteral("-B"), QStringLiteral("--default-character-set=cp1250"),
                          QStringLiteral("--user=") + settings.user};
    // An empty socket means TCP to host and port; otherwise only the socket is given.
    if (settings.socket.isEmpty())
        arguments << QStringLiteral("--protocol=tcp") << QStringLiteral("--host=") + settings.host
                  << QStringLiteral("--port=%1").arg(settings.port);
    else
        arguments << QStringLiteral("--socket=") + settings.socket;
    arguments << settings.database;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!settings.password.isEmpty())
        environment.insert(QStringLiteral("MYSQL_PWD"), settings.password);
    client.setProcessEnvironment(environment);
    return arguments;
}

double clientMs(const sql::Settings& settings, const QString& statements, int runs) {
    // E.g. a bare start of 40 ms and 55 ms with the statements give 15 ms; noise that makes the
    // total smaller than the start is clamped to 0.
    const double start = bestOf(settings, QByteArrayLiteral("SELECT 1;\n"), runs);
    const double total = bestOf(settings, statements.toUtf8() + '\n', runs);
    if (start < 0 || total < 0)
        return -1;
    return std::max(0.0, total - start);
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is counted in kilobytes, so dividing by 1024 gives megabytes.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace bench

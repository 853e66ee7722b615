// Times 1 000 query-slot round trips (close, set the text, two parameters, open, read a field)
// against the same 1 000 statements run by the mariadb client in one batch, in the same run.
// The database is the one TAVRELO_DB_* names (bench/run fills it with the large register).
#include "benchcommon/ClientFloor.h"
#include "conv/Conventions.h"
#include "sql/Connection.h"
#include "sql/Error.h"
#include "sql/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr int kStatements = 1000;
constexpr int kRounds = 5;
constexpr double kTargetRatio = 1.5;

using Key = std::pair<QString, QString>; // jKod, jBERLOkod

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// 1 000 different owner codes spread over the whole table, with their lessee codes: every
// statement of a round differs, so none is answered from the connection's kept reads.
std::vector<Key> ownerKeys(sql::Connection& connection) {
    sql::Query q(connection, QStringLiteral("ZQ30"));
    q.setSql({QStringLiteral("SELECT jKod, jBERLOkod FROM tulaj ORDER BY jKod")});
    q.open();
    std::vector<Key> all;
    for (q.first(); !q.eof(); q.next())
        all.emplace_back(q.fieldByName(QStringLiteral("jKod")).asString(),
                         q.fieldByName(QStringLiteral("jBERLOkod")).asString());
    std::vector<Key> keys;
    if (all.empty())
        return keys;
    const size_t step = std::max<size_t>(1, all.size() / kStatements);
    for (size_t k = 0; keys.size() < kStatements; ++k)
        keys.push_back(all[(k * step) % all.size()]);
    // In no particular order of codes, the same in every run.
    std::shuffle(keys.begin(), keys.end(), std::mt19937(20090101));
    return keys;
}

// The program's way: one shared slot, its text set line by line, parameters as text.
double slotRoundTrips(sql::Query& slot, const std::vector<Key>& keys, int* found) {
    QElapsedTimer timer;
    timer.start();
    int hits = 0;
    for (const Key& key : keys) {
        slot.close();
        slot.clearSql();
        slot.addSql(QStringLiteral("SELECT jNeve FROM tulaj"));
        slot.addSql(QStringLiteral("WHERE jKod = :p1 AND jBERLOkod = :p2"));
        slot.setParamText(QStringLiteral("p1"), key.first);
        slot.setParamText(QStringLiteral("p2"), key.second);
        slot.open();
        if (!slot.fieldByName(QStringLiteral("jNeve")).asString().isEmpty())
            ++hits;
    }
    *found = hits;
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The same statements with their values written in, for the client's batch. The codes are whole
// numbers read from the database, checked here before they go into the text.
QByteArray batchText(const std::vector<Key>& keys) {
    QByteArray text;
    for (const Key& key : keys) {
        bool codeOk = false;
        bool lessorOk = false;
        const qlonglong code = key.first.toLongLong(&codeOk);
        const qlonglong lessor = key.second.toLongLong(&lessorOk);
        if (!codeOk || !lessorOk)
            continue;
        text += "SELECT jNeve FROM tulaj WHERE jKod = " + QByteArray::number(code) +
                " AND jBERLOkod = " + QByteArray::number(lessor) + ";\n";
    }
    return text;
}

// One run of the mariadb client over the batch, connecting like the program (TCP, cp1250);
// -1 when the client failed.
double clientBatch(const sql::Settings& settings, const QString& batchFile) {

    QProcess client;
    const QStringList arguments = bench::readyClient(settings, client);
    client.setStandardInputFile(batchFile);
    client.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    client.start(QStringLiteral("mariadb"), arguments);
    if (!client.waitForFinished(120000) || client.exitStatus() != QProcess::NormalExit ||
        client.exitCode() != 0) {
        std::printf("  mariadb client failed: %s\n", client.readAllStandardError().constData());
        return -1;
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    conv::installProcessWide();
    const sql::Settings settings = sql::Settings::fromEnvironment();
    std::printf("Query slot round trips against the mariadb client (database %s)\n",
                qPrintable(settings.database));
    try {
        sql::Connection connection(settings);
        connection.connect();
        const std::vector<Key> keys = ownerKeys(connection);
        if (keys.empty()) {
            std::printf("  no owners: is the large register there?\n");
            return 1;
        }
        QTemporaryFile batch;
        if (!batch.open() || batch.write(batchText(keys)) < 0 || !batch.flush()) {
            std::printf("  cannot write the client's batch file\n");
            return 1;
        }

        sql::Query slot(connection, QStringLiteral("ZQ30"));
        int found = 0;
        slotRoundTrips(slot, keys, &found); // warms the server's cache and the statement cache
        std::vector<double> slotMs;
        std::vector<double> clientMs;
        for (int round = 0; round < kRounds; ++round) {
            slotMs.push_back(slotRoundTrips(slot, keys, &found));
            const double ms = clientBatch(settings, batch.fileName());
            if (ms < 0)
                return 1;
            clientMs.push_back(ms);
        }
        const double slotMedian = median(slotMs);
        const double clientMedian = median(clientMs);
        std::printf("  %d statements, %d found a row; median of %d rounds\n",
                    static_cast<int>(keys.size()), found, kRounds);
        std::printf(
            "  query slot (close, text, 2 parameters, open, field) %8.1f ms  %6.1f us each\n",
            slotMedian, slotMedian * 1000.0 / static_cast<double>(keys.size()));
        std::printf(
            "  mariadb client, one batch (process and connect incl.) %6.1f ms  %6.1f us each\n",
            clientMedian, clientMedian * 1000.0 / static_cast<double>(keys.size()));
        const double ratio = slotMedian / clientMedian;
        std::printf("  ratio slot / client %.2f (target at most %.1f: %s)\n", ratio, kTargetRatio,
                    ratio <= kTargetRatio ? "met" : "MISSED");
    } catch (const sql::Error& e) {
        std::printf("  database error %u: %s\n", e.code(), qPrintable(e.message()));
        return 1;
    }
    return 0;
}

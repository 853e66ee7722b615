// The floor a benchmark compares with: the same statements run by the mariadb client, connecting
// like the program (TCP or socket, cp1250), in the same run.
#pragma once

#include "sql/Settings.h"

#include <QString>
#include <QStringList>

class QProcess;

namespace bench {

// Readies `client` to run the mariadb client connected like the program (the password in its
// environment, never on the command line) and returns the client's arguments.
QStringList readyClient(const sql::Settings& settings, QProcess& client);

// Milliseconds the mariadb client takes to run `statements` (one or more, each ending in ';')
// and fetch every row, without its start and connection (a run of "SELECT 1;" is taken off).
// The best of `runs` runs; -1 when the client failed.
double clientMs(const sql::Settings& settings, const QString& statements, int runs = 3);

// Peak resident memory of this process so far, in megabytes.
double peakMegabytes();

} // namespace bench

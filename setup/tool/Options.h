// Command line of the set-up tool, over the connection settings the program itself reads.
#pragma once

#include "schema/AdminConnection.h"
#include "sql/Settings.h"

#include <QString>
#include <QStringList>

namespace setup {

struct ToolOptions {
    bool help = false;
    QString database;
    QString appUser;
    AdminLogin admin;
};

// Parses the arguments (without the program name). Database and user come from the options,
// else from the settings. The administrator connects through --socket, else TCP to --host and
// --port, else the settings' socket, else TCP when the settings name another host or port
// than the register's, else the server's default local socket. The administrator's password
// is only ever read from the environment variable named by --admin-password-env.
// Throws setup::Error with a Hungarian message for bad arguments.
ToolOptions parseOptions(const QStringList& arguments, const sql::Settings& settings);

// The --help text.
QString usageText();

} // namespace setup

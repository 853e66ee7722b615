// Command line of the set-up tool, over the connection settings the program itself reads.
#pragma once

#include "schema/AdminConnection.h"
#include "sql/Settings.h"

#include <QString>
#include <QStringList>

namespace setup {

struct ToolOptions {
    // Set up the database (the default), or back it up to / restore it from a file.
    enum class Action { Setup, Backup, Restore };

    bool help = false;
    Action action = Action::Setup;
    QString file;           // of --backup or --restore
    bool assumeYes = false; // --yes: restore without asking
    QString database;
    QString appUser;
    AdminLogin admin;
    // Backup and restore connect as the program does: its settings, with the database, user,
    // socket, host and port of the options.
    sql::Settings connection;
};

// Parses the arguments (without the program name). Database and user come from the options,
// else from the settings. The administrator connects through --socket, else TCP to --host and
// --port, else the settings' socket, else TCP when the settings name another host or port
// than the register's, else the server's default local socket. The administrator's password
// is only ever read from the environment variable named by --admin-password-env. --backup and
// --restore connect with the program's settings instead, so they take no administrator.
// Throws setup::Error with a Hungarian message for bad arguments.
ToolOptions parseOptions(const QStringList& arguments, const sql::Settings& settings);

// The --help text.
QString usageText();

} // namespace setup

// Fresh register databases for test programs on the test server that scripts/test starts.
#pragma once

#include "schema/AdminConnection.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

// The administrator of the test server: root (or the OS user who started it) through the socket
// in TAVRELO_TEST_ADMIN_SOCKET, else TAVRELO_DB_SOCKET; TAVRELO_TEST_ADMIN_USER overrides the
// user. Throws when neither socket is set, so a test never reaches the operator's own server.
setup::AdminLogin adminLogin();

// Drops the database `name` if it exists, creates it with the set-up tool's schema (the
// program's user gets its rights) and sets TAVRELO_DB_NAME, so that
// sql::Settings::fromEnvironment() points at it. Use one name per test program.
void useFreshDatabase(const QString& name);

// Runs fixture SQL (one or more statements separated by ';') as administrator in the
// database TAVRELO_DB_NAME names. Throws setup::Error (a std::runtime_error) on failure.
void adminExec(const QString& sql);

// The rows of one statement run as administrator in that database; NULL is a null QString.
QList<QStringList> adminQuery(const QString& sql);

// The first column of the first row, or a null QString when there is no row.
QString adminValue(const QString& sql);

// How many transactions sessions on this test's database hold open ("0" when none); other test
// programs on the same server do not count.
QString openTransactions();

} // namespace testsupport

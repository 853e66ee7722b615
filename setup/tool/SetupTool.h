// The set-up tool's run: parse the command line, connect as administrator, create what is
// missing and report it.
#pragma once

#include <QStringList>
#include <QTextStream>

namespace setup {

enum ExitCode { Success = 0, ServerFailure = 1, UsageError = 2 };

// Backup and restore run their child processes from an event loop: a QCoreApplication must
// exist. in: the answer to the restore's question.
int runSetupTool(const QStringList& arguments, QTextStream& in, QTextStream& out, QTextStream& err);

} // namespace setup

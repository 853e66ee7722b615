// tavrelo-setup: creates the register's database, user and tables on the local server.
#include "tool/SetupTool.h"

#include <QString>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return setup::runSetupTool(arguments, out, err);
}

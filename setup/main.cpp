// tavrelo-setup: creates the register's database, user and tables on the local server; backs
// the register up and restores it.
#include "tool/SetupTool.h"

#include <QCoreApplication>
#include <QString>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QTextStream in(stdin);
    return setup::runSetupTool(arguments, in, out, err);
}

/*
 * Keeps each reported wiring fault in a process-wide list, then stops the program through qFatal
 * in strict builds or only warns otherwise.
 */
#include "Wiring.h"

#include <QStringList>
#include <QtGlobal>

namespace ui {
namespace {

QStringList& faults() {
    static QStringList list;
    return list;
}

bool strict() {
#ifndef NDEBUG
    return true;
#else
    // Read once; only the value 1 turns strict mode on.
    static const bool on = qEnvironmentVariableIntValue("TAVRELO_STRICT_WIRING") == 1;
    return on;
#endif
}

} // namespace

void wiringFault(const QString& what) {
    faults() << what;
    if (strict())
        qFatal("%s", qPrintable(what));
    qWarning("%s", qPrintable(what));
}

QStringList wiringFaults() {
    return faults();
}

void clearWiringFaults() {
    faults().clear();
}

} // namespace ui

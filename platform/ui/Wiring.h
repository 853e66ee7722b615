// Wiring between code and forms: a control or field that the code names must be there. A missing
// one is a programming fault that names what is missing, never a null pointer or an empty column.
#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>

namespace ui {

// A name in the code that its form or result set lacks.
class WiringError : public std::logic_error {
public:
    explicit WiringError(const QString& what) : std::logic_error(what.toStdString()) {}
};

// Reports a wiring fault that is found while the program runs (a grid column or label whose field
// the rows lack). Debug builds and tests (TAVRELO_STRICT_WIRING=1) fail at once; a release build
// notes it on standard error and goes on. Every fault is also kept for tests to read.
void wiringFault(const QString& what);
QStringList wiringFaults();
void clearWiringFaults();

// The child control `name` of a form; throws WiringError naming the form and the control when
// the form lacks it or it is of another type.
template <class T> T* child(const QObject* form, const QString& name) {
    T* found = form->findChild<T*>(name);
    if (!found)
        throw WiringError(QStringLiteral("%1: nincs „%2” nevű vezérlő (%3).")
                              .arg(form->objectName().isEmpty()
                                       ? QString::fromLatin1(form->metaObject()->className())
                                       : form->objectName(),
                                   name, QString::fromLatin1(T::staticMetaObject.className())));
    return found;
}
template <class T> T* child(const QObject* form, const char* name) {
    return child<T>(form, QString::fromLatin1(name));
}

} // namespace ui

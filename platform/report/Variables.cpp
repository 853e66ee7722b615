#include "report/Variables.h"

#include "conv/Conventions.h"

#include <QHash>

namespace report {
namespace {

QHash<QString, QVariant>& table() {
    static QHash<QString, QVariant> variables;
    return variables;
}

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

} // namespace

void Variables::set(const QString& name, const QVariant& value) {
    table().insert(name, value);
}

QVariant Variables::value(const QString& name) {
    return table().value(name);
}

bool Variables::contains(const QString& name) {
    return table().contains(name);
}

QString Variables::text(const QString& name) {
    return toText(value(name));
}

QString Variables::toText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QString();
    if (isNumber(value))
        return conv::floatToText(value.toDouble());
    return value.toString();
}

} // namespace report

/*
 * Converts report variable values to printed text. Unset or null values become empty text, numeric
 * QVariant types go through the conventions' float formatting, and everything else goes through
 * QVariant's own string conversion.
 */
#include "report/Variables.h"

#include "conv/Conventions.h"

namespace report {
namespace {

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

QString Variables::toText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QString();
    if (isNumber(value))
        return conv::floatToText(value.toDouble());
    return value.toString();
}

} // namespace report

/*
 * Checks fee inputs typed by the operator and turns them into text ready for binding.
 */
#include "FeeInput.h"

#include "conv/Conventions.h"

#include <QRegularExpression>

namespace fee {

std::optional<QString> rateText(const QString& typed) {
    // Accepts "12", "12,", "12.5" and ".5"; a sign, a second separator or a letter fails.
    static const QRegularExpression number(QStringLiteral("^(?:[0-9]+[.,]?[0-9]*|[.,][0-9]+)$"));
    QString text = typed.trimmed();
    if (!number.match(text).hasMatch())
        return std::nullopt;
    // Either separator becomes the process's own, so "12.5" and "12,5" end as the same text before
    // textToFloat tests it.
    text.replace(QLatin1Char('.'), conv::decimalSeparator());
    text.replace(QLatin1Char(','), conv::decimalSeparator());
    try {
        conv::textToFloat(text);
    } catch (const conv::ConversionError&) {
        return std::nullopt;
    }
    return text;
}

std::optional<QString> yearText(const QString& typed) {
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    const QString text = typed.trimmed();
    if (!fourDigits.match(text).hasMatch())
        return std::nullopt;
    const int year = text.toInt();
    if (year < 1900 || year > 2100)
        return std::nullopt;
    return text;
}

} // namespace fee

/*
 * Keeps the decimal and date separators in one shared state and builds every conversion on them.
 * Number and date texts are read and written with whichever pair is current: point and dash until
 * installProcessWide switches to comma and full stop. Each reader throws ConversionError with a
 * Hungarian message that quotes the rejected text. The display format rounds half away from zero,
 * keeps at most ten significant digits and groups by threes with a separator that cannot be read
 * as the decimal sign.
 */
#include "Conventions.h"

#include <QLocale>
#include <cmath>

namespace conv {
namespace {

// These defaults are what resetToDefaults restores by assigning a fresh State.
struct State {
    QChar decimal = QLatin1Char('.');
    QChar dateSep = QLatin1Char('-');
};

// Every function here reads this one instance; a function-local static is built on its first use.
State& state() {
    static State s;
    return s;
}

} // namespace

ConversionError::ConversionError(const QString& message)
    : std::runtime_error(message.toUtf8().toStdString()) {}

void installProcessWide() {
    state().decimal = QLatin1Char(',');
    state().dateSep = QLatin1Char('.');
}

void resetToDefaults() {
    state() = State{};
}

QChar decimalSeparator() {
    return state().decimal;
}
QChar dateSeparator() {
    return state().dateSep;
}

QString shortDateFormat() {
    const QString sep = dateSeparator();
    return QStringLiteral("yyyy") + sep + QStringLiteral("MM") + sep + QStringLiteral("dd");
}

QString floatToText(double value) {
    // FloatingPointShortest writes the fewest digits that read back as the same double, so 0.1
    // gives "0.1"; a negative zero would give "-0", which becomes "0".
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    // QString::number always writes a point, so it is swapped for the current separator
    // afterwards.
    text.replace(QLatin1Char('.'), decimalSeparator());
    return text;
}

double textToFloat(const QString& text) {
    QString t = text.trimmed();
    const QChar sep = decimalSeparator();
    // Text holding the other sign is rejected, so with the comma "1.5" and "1.234,5" fail, while
    // "3,25" becomes "3.25" and reads as 3.25 in the C locale.
    bool ok =
        !t.isEmpty() && !t.contains(sep == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.'));
    if (ok) {
        t.replace(sep, QLatin1Char('.'));
        const double v = QLocale::c().toDouble(t, &ok);
        // Non-finite results are refused, like unparsable text.
        if (ok && std::isfinite(v))
            return v;
    }
    throw ConversionError(QStringLiteral("'%1' nem érvényes szám.").arg(text));
}

qint64 textToInteger(const QString& text) {
    bool ok = false;
    // Leading and trailing blanks are dropped; text outside the 64-bit range also sets ok to
    // false.
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' nem érvényes egész szám.").arg(text));
    return v;
}

QString dateToText(const QDate& date) {
    // An invalid date writes as empty text rather than failing.
    return date.isValid() ? date.toString(shortDateFormat()) : QString();
}

QDate textToDate(const QString& text) {
    // The format is built from the current separator, so a text is read only in the active
    // convention.
    const QDate d = QDate::fromString(text.trimmed(), shortDateFormat());
    if (!d.isValid())
        throw ConversionError(QStringLiteral("'%1' nem érvényes dátum.").arg(text));
    return d;
}

QChar groupSeparator() {
    const QString sys = QLocale::system().groupSeparator();
    // A comma or full stop would read as a decimal sign under one convention or the other, so a
    // non-breaking space is used instead.
    if (sys.isEmpty() || sys == QLatin1String(",") || sys == QLatin1String("."))
        return QChar(0x00A0);
    return sys.at(0);
}

// The product is first cut to 15 significant digits so that 2.675 (stored as 2.67499999...)
// still rounds up as written.
double roundHalfAway(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = QString::number(value * scale, 'g', 15).toDouble();
    // Example: 2.675 at 2 decimals gives 267.49999999999997, cut to 267.5, rounded to 268, so
    // 2.68; std::round sends -2.5 to -3.
    return std::round(scaled) / scale;
}

QString displayNumber(double value, int decimals) {
    double rounded = roundHalfAway(value, decimals);
    if (rounded != 0.0) {
        // At most ten significant digits.
        const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(rounded)))) + 1;
        if (10 - magnitude < decimals)
            rounded = roundHalfAway(rounded, 10 - magnitude);
    }
    // The sign is added only when rounded < 0, so a value that rounds to negative zero prints
    // without a minus.
    const QString digits = QString::number(std::fabs(rounded), 'f', decimals);
    QString intPart = digits.section(QLatin1Char('.'), 0, 0);
    const QChar group = groupSeparator();
    // Separators go in from the right in steps of three, never at the front: "1234567" becomes "1
    // 234 567" with the group sign.
    for (int i = intPart.size() - 3; i > 0; i -= 3)
        intPart.insert(i, group);
    QString out = rounded < 0 ? QStringLiteral("-") + intPart : intPart;
    if (decimals > 0)
        out += decimalSeparator() + digits.section(QLatin1Char('.'), 1, 1);
    return out;
}

QString displayNumber(const QVariant& value, int decimals) {
    if (!value.isValid() || value.isNull())
        return displayNumber(0.0, decimals);
    bool ok = false;
    // QVariant reads a text with a point; a text in the current conventions is tried next, and
    // anything else shows as 0.
    double v = value.toDouble(&ok);
    if (!ok) {
        try {
            v = textToFloat(value.toString());
        } catch (const ConversionError&) {
            v = 0.0;
        }
    }
    return displayNumber(v, decimals);
}

} // namespace conv

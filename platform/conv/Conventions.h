// Process-wide number and date conventions: every text <-> number/date conversion goes here.
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <stdexcept>

namespace conv {

// A text that is not a number or a date in the current conventions.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& message);
    QString text() const { return QString::fromUtf8(what()); }
};

// Sets the decimal comma and the full-stop date separator for the whole process (start-up).
void installProcessWide();
// Back to the decimal point and the dash (before start-up; tests).
void resetToDefaults();

QChar decimalSeparator();
QChar dateSeparator();
// The short date format, for example "yyyy.MM.dd".
QString shortDateFormat();

// Number -> text in the general format: as few digits as needed, decimal separator, no grouping.
QString floatToText(double value);
// Text -> number; only the decimal separator is accepted, no grouping. Throws ConversionError.
double textToFloat(const QString& text);
// Whole number from text (surrounding blanks allowed). Throws ConversionError.
qint64 textToInteger(const QString& text);

QString dateToText(const QDate& date);
// Throws ConversionError on an invalid date.
QDate textToDate(const QString& text);

// Rounds half away from zero at the given decimals, as the display format does.
double roundHalfAway(double value, int decimals);
// Display format: fixed decimals, half away from zero, at most ten significant digits,
// grouping by threes. A missing value (invalid QVariant) counts as 0.
QString displayNumber(const QVariant& value, int decimals);
QString displayNumber(double value, int decimals);
// The grouping separator: the system locale's, or a non-breaking space where that would
// read as a decimal sign (a comma or a full stop).
QChar groupSeparator();

} // namespace conv

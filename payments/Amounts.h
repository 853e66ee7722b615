// Whole forint amounts of the vouchers: reading them, cash rounding and the amount in words.
#pragma once

#include <QString>
#include <QtGlobal>

namespace payments {

// A text read as a whole number of forints that fits the register's 32-bit amounts (surrounding
// blanks allowed). Throws conv::ConversionError otherwise.
qint32 wholeAmount(const QString& text);

// The amount paid out in cash: add 2.5, divide by 5, drop the fraction toward zero, times 5.
// For 0 and up this is the nearest multiple of 5 (1232 -> 1230, 1233 -> 1235).
qint32 cashRounded(qint32 amount);

// The words a voucher prints after "Ft, azaz ": the amount in words and " 00/100 forintot.".
QString amountInWords(qint32 amount);

} // namespace payments

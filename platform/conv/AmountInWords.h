// A whole number of forints in Hungarian words, as the cash vouchers write it ("Ft, azaz ...").
#pragma once

#include <QString>
#include <QtGlobal>

namespace conv {

// The words of n: "nulla" for 0, "mínusz " before a negative amount; thousands, millions and
// milliards end with a hyphen, the last group of three digits with one blank. The digit 2 is
// always "kettö".
QString f_betuvel(qint32 n);

// The words of three decimal digits (hundreds, tens, units), e.g. "215" -> "kettöszáztizenöt".
// Throws std::invalid_argument when the text is not exactly three digits.
QString f_szazas(const QString& digits);

} // namespace conv

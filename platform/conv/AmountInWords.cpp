#include "AmountInWords.h"

#include <stdexcept>

namespace conv {
namespace {

// Words of the digits 1..9 (index 0 unused).
const char* const egyes[] = {"",   "egy", "kettö", "három", "négy",
                             "öt", "hat", "hét",   "nyolc", "kilenc"};
// Tens prefixes for the tens digits 1..9; a units word follows directly.
const char* const tizes[] = {"",      "tizen",  "huszon", "harminc",  "negyven",
                             "ötven", "hatvan", "hetven", "nyolcvan", "kilencven"};
// Ending of a group of three digits by its place counted from the right (1: units).
const char* const csoport[] = {"", " ", "ezer-", "millió-", "milliárd-"};

QString word(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

QString f_szazas(const QString& digits) {
    if (digits.size() != 3 || !digits.at(0).isDigit() || !digits.at(1).isDigit() ||
        !digits.at(2).isDigit())
        throw std::invalid_argument("f_szazas: three decimal digits expected");
    const int h = digits.at(0).digitValue();
    const int t = digits.at(1).digitValue();
    const int u = digits.at(2).digitValue();
    QString out;
    if (h >= 2)
        out += word(egyes[h]);
    if (h >= 1)
        out += word("száz");
    if (t == 1 && u == 0)
        return out + word("tíz");
    if (t == 2 && u == 0)
        return out + word("húsz");
    if (t >= 1)
        out += word(tizes[t]);
    if (u >= 1)
        out += word(egyes[u]);
    return out;
}

QString f_betuvel(qint32 n) {
    if (n == 0)
        return word("nulla");
    QString out = n < 0 ? word("mínusz ") : QString();
    // The absolute value in 64 bits: -2147483648 has no positive counterpart in 32.
    const qint64 magnitude = n < 0 ? -static_cast<qint64>(n) : static_cast<qint64>(n);
    QString digits = QString::number(magnitude);
    while (digits.size() % 3 != 0)
        digits.prepend(QLatin1Char('0'));
    for (int at = 0; at < digits.size(); at += 3) {
        const QString group = digits.mid(at, 3);
        if (group == QLatin1String("000"))
            continue;
        const int place = (digits.size() - at) / 3;
        out += f_szazas(group) + word(csoport[place]);
    }
    return out;
}

} // namespace conv

#include "FractionSum.h"

#include <algorithm>

namespace {

using Int = __int128;

Int absolute(Int v) {
    return v < 0 ? -v : v;
}

Int gcd(Int a, Int b) {
    a = absolute(a);
    b = absolute(b);
    while (b != 0) {
        const Int r = a % b;
        a = b;
        b = r;
    }
    return a;
}

QString toText(Int v) {
    if (v == 0)
        return QStringLiteral("0");
    const bool negative = v < 0;
    QString digits;
    // Digit by digit from the end; the remainder of a negative value is negative.
    while (v != 0) {
        const int digit = static_cast<int>(v % 10);
        digits.prepend(QChar(u'0' + (digit < 0 ? -digit : digit)));
        v /= 10;
    }
    return negative ? QStringLiteral("-") + digits : digits;
}

} // namespace

void FractionSum::add(qint64 numerator, qint64 denominator) {
    if (m_overflow || denominator == 0)
        return;
    Int n = numerator;
    Int d = denominator;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // a/b + n/d over the least common denominator, reduced at every step so that the terms stay
    // as small as the sum allows.
    const Int g = gcd(m_denominator, d);
    Int denominator128 = 0;
    Int left = 0;
    Int right = 0;
    Int sum = 0;
    if (__builtin_mul_overflow(m_denominator / g, d, &denominator128) ||
        __builtin_mul_overflow(m_numerator, d / g, &left) ||
        __builtin_mul_overflow(n, m_denominator / g, &right) ||
        __builtin_add_overflow(left, right, &sum)) {
        m_overflow = true;
        return;
    }
    const Int common = std::max<Int>(gcd(sum, denominator128), 1);
    m_numerator = sum / common;
    m_denominator = denominator128 / common;
    if (m_numerator == 0)
        m_denominator = 1;
}

QString FractionSum::text() const {
    if (m_overflow)
        return QStringLiteral("nem számítható");
    if (m_denominator == 1)
        return toText(m_numerator);
    return toText(m_numerator) + QLatin1Char('/') + toText(m_denominator);
}

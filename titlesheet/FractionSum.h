// The sum of a lot's ownership fractions, kept exactly in lowest terms: whole numbers only, no
// floating point, so that 1/3 + 2/3 is exactly 1.
#pragma once

#include <QString>
#include <QtGlobal>

class FractionSum {
public:
    // Adds numerator/denominator. A zero denominator adds nothing: such a share has no area
    // either, the division gives no value.
    void add(qint64 numerator, qint64 denominator);

    // True when the sum is exactly one whole.
    bool isWhole() const { return !m_overflow && m_numerator == 1 && m_denominator == 1; }
    // True when the sum no longer fits 128 bits (denominators without common factors, by the
    // dozen); it is then not known and never counts as whole.
    bool overflowed() const { return m_overflow; }
    // "3/4", "5/4", "1", "0"; "nem számítható" after an overflow.
    QString text() const;

private:
    __int128 m_numerator = 0;
    __int128 m_denominator = 1;
    bool m_overflow = false;
};

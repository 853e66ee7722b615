#include "Amounts.h"

#include "conv/AmountInWords.h"
#include "conv/Conventions.h"

#include <limits>

namespace payments {

qint32 wholeAmount(const QString& text) {
    const qint64 value = conv::textToInteger(text);
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        throw conv::ConversionError(
            QStringLiteral("'%1' nem érvényes összeg (túl nagy szám).").arg(text));
    return static_cast<qint32>(value);
}

qint32 cashRounded(qint32 amount) {
    // (a + 2.5) / 5 is (2a + 5) / 10; integer division drops the fraction toward zero. The result
    // stays within 32 bits at both ends (2147483647 -> 2147483645).
    return static_cast<qint32>((2 * static_cast<qint64>(amount) + 5) / 10 * 5);
}

QString amountInWords(qint32 amount) {
    return conv::f_betuvel(amount) + QStringLiteral(" 00/100 forintot.");
}

} // namespace payments

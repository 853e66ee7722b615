/*
 * Reads the unlock letter from the program's settings each time it is asked, with no caching, and
 * compares typed text against it.
 */
#include "UnlockLetter.h"

#include <QSettings>

namespace editors {

const QString& unlockLetterKey() {
    static const QString key = QStringLiteral("unlockLetter");
    return key;
}

QChar unlockLetter() {
    const QSettings settings(QStringLiteral("tavrelo"), QStringLiteral("tavrelo"));
    // Whitespace is trimmed, so ' k ' gives K; 'ab' or '7' falls back to the default.
    const QString value = settings.value(unlockLetterKey()).toString().trimmed();
    if (value.size() == 1 && value.at(0).isLetter())
        return value.at(0).toUpper();
    return QChar(kDefaultUnlockLetter);
}

bool isUnlockLetter(const QString& typed) {
    return typed.size() == 1 && typed.at(0).toUpper() == unlockLetter();
}

} // namespace editors

// The letter that, typed on "Mégsem", makes a locked table editor writable: a setting of the
// program (QSettings, organisation and application "tavrelo", key "unlockLetter").
#pragma once

#include <QChar>
#include <QString>

namespace editors {

// Used when the setting is missing or is not a single letter.
constexpr char16_t kDefaultUnlockLetter = u'J';
const QString& unlockLetterKey();

// The letter in force (upper case).
QChar unlockLetter();
// Whether a typed text is the unlock letter, in upper or lower case.
bool isUnlockLetter(const QString& typed);

} // namespace editors

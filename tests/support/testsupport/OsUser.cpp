/*
 * Returns the account name of the effective user from the password database, or "root" when
 * getpwuid finds no entry.
 */
#include "OsUser.h"

#include <pwd.h>
#include <unistd.h>

namespace testsupport {

QString osUserName() {
    const passwd* entry = ::getpwuid(::geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QStringLiteral("root");
}

} // namespace testsupport

// The name of the OS user running the tests: the server's socket administrator besides root.
#pragma once

#include <QString>

namespace testsupport {

QString osUserName();

} // namespace testsupport

// Windows-1250, the code page texts travel in between the program and the server.
#pragma once

#include <QByteArray>
#include <QString>

namespace sql::cp1250 {

// Throws sql::Error naming the first character Windows-1250 cannot hold.
QByteArray encode(const QString& text);
QString decode(const char* data, int size);
inline QString decode(const QByteArray& bytes) {
    return decode(bytes.constData(), bytes.size());
}

} // namespace sql::cp1250

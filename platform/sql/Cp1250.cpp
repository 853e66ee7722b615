/*
 * Converts between QString and Windows-1250 bytes through a table built from iconv on first use.
 * Bytes below 0x80 map straight to ASCII, and the upper 128 go through the table. Encoding throws
 * on the first character the code page lacks; decoding never fails and turns unmapped bytes into
 * U+FFFD.
 */
#include "Cp1250.h"

#include "Error.h"

#include <QHash>
#include <array>
#include <cerrno>
#include <iconv.h>

namespace sql::cp1250 {
namespace {

// The code page's upper half, read once from iconv; the lower half is ASCII.
struct Table {
    // Indexed by byte minus 0x80; bytes iconv cannot map hold U+FFFD and get no reverse entry.
    std::array<char16_t, 128> toUnicode{};
    QHash<char16_t, char> fromUnicode;

    Table() {
        // If iconv cannot open the conversion, every upper byte becomes U+FFFD and encode accepts
        // only ASCII.
        iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1250");
        for (int b = 0x80; b < 0x100; ++b) {
            char in = static_cast<char>(b);
            char out[4] = {};
            char* inp = &in;
            char* outp = out;
            size_t inLeft = 1;
            size_t outLeft = sizeof out;
            char16_t u = 0xFFFD;
            if (cd != reinterpret_cast<iconv_t>(-1) &&
                iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1))
                u = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                          (static_cast<unsigned char>(out[1]) << 8));
            toUnicode[b - 0x80] = u;
            if (u != 0xFFFD)
                fromUnicode.insert(u, static_cast<char>(b));
        }
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }
};

const Table& table() {
    // As a function-local static it is built once, on the first call, even when first calls happen
    // concurrently.
    static const Table t;
    return t;
}

} // namespace

QByteArray encode(const QString& text) {
    const Table& t = table();
    QByteArray out;
    // One byte per UTF-16 unit is enough, since every accepted unit yields exactly one byte.
    out.resize(text.size());
    char* p = out.data();
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u < 0x80) {
            *p++ = static_cast<char>(u);
            continue;
        }
        const auto it = t.fromUnicode.constFind(u);
        if (it == t.fromUnicode.constEnd()) {
            // A character outside the BMP arrives as a surrogate pair; the message then shows both
            // halves and the full five-digit code point rather than the high surrogate.
            const bool pair =
                c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
            const char32_t point = pair ? QChar::surrogateToUcs4(c, text.at(i + 1)) : u;
            const QString shown = pair ? text.mid(i, 2) : QString(c);
            // Padded to at least four hex digits, so 0x3A9 shows as 03A9.
            const QString code =
                QString::number(point, 16).toUpper().rightJustified(4, QLatin1Char('0'));
            throw Error(0, QStringLiteral("A(z) „%1” karakter (U+%2) nem tárolható a Windows-1250 "
                                          "kódlappal; a művelet nem hajtódott végre.")
                               .arg(shown, code));
        }
        *p++ = *it;
    }
    return out;
}

QString decode(const char* data, int size) {
    const Table& t = table();
    // Decoding is byte for byte, so the result has exactly size characters.
    QString out(size, Qt::Uninitialized);
    QChar* q = out.data();
    for (int i = 0; i < size; ++i) {
        const unsigned char b = static_cast<unsigned char>(data[i]);
        q[i] = b < 0x80 ? QChar(b) : QChar(t.toUnicode[b - 0x80]);
    }
    return out;
}

} // namespace sql::cp1250

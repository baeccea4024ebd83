/*
 * Converts between Windows-1252 bytes and UTF-16 through one 32-entry table, indexed in one
 * direction and searched in the other. The string functions run these lookups character by
 * character, and the path functions chain them with QFile's own name encoding.
 */
#include "platform/codec.h"

#include <QFile>

namespace vp {
namespace {

// Characters of the bytes 0x80..0x9F; the others equal their byte value.
constexpr char16_t high_block[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t byte_to_char(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) return high_block[b - 0x80];
    return b;
}

}  // namespace

int cp1252_byte(char32_t ch) {
    // Outside 0x80..0x9F byte and character are equal; the rest is searched. U+20AC is entry 0 and
    // gives 0x80, U+0081 is entry 1 and gives 0x81, while U+0080 is in no entry and gives -1.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return int(ch);
    for (int i = 0; i < 32; ++i)
        if (high_block[i] == ch) return 0x80 + i;
    return -1;
}

QString to_qstring(std::string_view bytes) {
    QString out;
    out.resize(qsizetype(bytes.size()));
    QChar* d = out.data();
    for (size_t i = 0; i < bytes.size(); ++i) d[i] = QChar(byte_to_char(static_cast<unsigned char>(bytes[i])));
    return out;
}

std::string from_qstring(const QString& text) {
    std::string out;
    out.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t ch = text.at(i).unicode();
        // A surrogate pair is joined first, so that it yields one '?' and not two. A lone
        // surrogate stays as it is and also ends as '?'.
        if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ch = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        int b = cp1252_byte(ch);
        out.push_back(b < 0 ? '?' : char(b));
    }
    return out;
}

QByteArray to_native_path(std::string_view path) { return QFile::encodeName(to_qstring(path)); }

std::string from_native_path(const QByteArray& native) { return from_qstring(QFile::decodeName(native)); }

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

}  // namespace vp

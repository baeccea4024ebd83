/*
 * Converts text between Windows-1252 bytes, UTF-8 bytes and Qt's UTF-16 strings, and applies those
 * conversions to file names. One 32-entry table serves both directions of Windows-1252: indexed by
 * byte for reading, searched by character for writing. The UTF-8 checks and the display of file
 * names step through their bytes with a single decoder, which reports a malformed byte as U+FFFD
 * of size 1; a real U+FFFD in the text has size 3, so callers must test the size as well as the
 * character. A name is stored only in a form that has been read back and compared with the
 * original.
 */
#include "formats/codec.h"

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <cstring>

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

// Outside 0x80..0x9F the code is the byte; within it the table is searched, and the position gives
// the byte: U+2019 is entry 18, so 0x80 + 18 = 0x92. U+0081 finds itself in the table, but U+0080
// yields -1, since byte 0x80 belongs to U+20AC.
int cp1252_byte(char32_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return int(ch);
    for (int i = 0; i < 32; ++i)
        if (high_block[i] == ch) return 0x80 + i;
    return -1;
}

std::string cp1252_missing_char(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t ch = text.at(i).unicode();
        // The index need not skip the low half: a joined pair lies above U+FFFF, has no byte and
        // ends the loop below. An unpaired surrogate is reported under its own number.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ch = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
        if (ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator) continue;
        if (cp1252_byte(ch) < 0) return QStringLiteral("U+%1").arg(uint(ch), 4, 16, QChar(u'0')).toUpper().toStdString();
    }
    return {};
}

std::string to_utf8(const QString& text) {
    const QByteArray b = text.toUtf8();
    return std::string(b.constData(), size_t(b.size()));
}

QString from_utf8(std::string_view bytes) { return QString::fromUtf8(bytes.data(), qsizetype(bytes.size())); }

std::string cp1252_to_utf8(std::string_view bytes) { return to_utf8(to_qstring(bytes)); }

std::string text_file_bytes(const std::string& utf8) {
    const QString text = from_utf8(utf8);
    return cp1252_holds(text) ? from_qstring(text) : utf8;
}

size_t text_file_size(std::string_view utf8) {
    // Windows-1252 gives each character one byte: the characters are
    // counted while every one has its byte.
    size_t chars = 0;
    // The count goes up in the loop header so that the ASCII shortcut's continue is counted too:
    // "a" followed by C3 A9 is three bytes but two characters. A malformed byte decodes to U+FFFD,
    // which has no Windows-1252 byte, so the full UTF-8 length is returned.
    for (size_t i = 0; i < utf8.size(); ++chars) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            ++i;
            continue;
        }
        const Utf8Char c = utf8_char_at(utf8, i);
        // Line and paragraph separators count as the line feeds they
        // stand for, as in cp1252_missing_char.
        if (c.ch != QChar::LineSeparator && c.ch != QChar::ParagraphSeparator && cp1252_byte(c.ch) < 0)
            return utf8.size();
        i += c.size;
    }
    return chars;
}

bool text_is_ascii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::optional<std::string> cp1252_of_utf8(std::string_view utf8) {
    if (text_is_ascii(utf8)) return std::string(utf8);
    // Composition turns "e" plus U+0301 into U+00E9, byte 0xE9; uncomposed, the accent has no byte
    // and the whole text would be refused.
    const QString text = from_utf8(utf8).normalized(QString::NormalizationForm_C);
    if (!cp1252_holds(text)) return std::nullopt;
    return from_qstring(text);
}

Utf8Char utf8_char_at(std::string_view bytes, size_t i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) return {b, 1};
    size_t n = 0;
    char32_t ch = 0;
    // The lead byte sets how many bytes follow and gives the top bits. For E2 82 AC, n is 2 and ch
    // goes 0x2, 0x82, 0x20AC. C0 and C1 are left out because they could only begin overlong forms.
    if (b >= 0xC2 && b <= 0xDF) n = 1, ch = b & 0x1F;
    else if (b >= 0xE0 && b <= 0xEF) n = 2, ch = b & 0x0F;
    else if (b >= 0xF0 && b <= 0xF4) n = 3, ch = b & 0x07;
    else return {0xFFFD, 1};
    // The last byte needed is at i + n, so it must lie below the size. Every failure returns size
    // 1, which lets a caller resume at the very next byte.
    if (i + n >= bytes.size()) return {0xFFFD, 1};  // cut short
    for (size_t k = 1; k <= n; ++k) {
        const auto c = static_cast<unsigned char>(bytes[i + k]);
        if ((c & 0xC0) != 0x80) return {0xFFFD, 1};
        ch = (ch << 6) | (c & 0x3F);
    }
    // Catches what the lead byte alone cannot: E0 80 80 is overlong, F4 90 80 80 gives 0x110000,
    // and ED A0 80 gives the surrogate 0xD800.
    if ((n == 2 && ch < 0x800) || (n == 3 && (ch < 0x10000 || ch > 0x10FFFF)) || (ch >= 0xD800 && ch <= 0xDFFF))
        return {0xFFFD, 1};
    return {ch, n + 1};
}

bool text_is_utf8(std::string_view bytes) {
    if (bytes.starts_with(utf8_bom)) return true;
    bool high = false;
    for (size_t i = 0; i < bytes.size();) {
        // Eight ASCII bytes at a time: a long text is mostly ASCII.
        uint64_t eight = 0;
        if (bytes.size() - i >= sizeof eight) {
            std::memcpy(&eight, bytes.data() + i, sizeof eight);
            // The mask tests the top bit of all eight bytes at once, so the machine's byte order
            // does not matter. If one is set, a single character is decoded below and the block
            // test is tried again from there.
            if (!(eight & 0x8080808080808080u)) {
                i += sizeof eight;
                continue;
            }
        }
        const Utf8Char c = utf8_char_at(bytes, i);
        // A byte alone above 127 is no UTF-8.
        if (c.ch >= 0x80 && c.size == 1) return false;
        high = high || c.ch >= 0x80;
        i += c.size;
    }
    // Empty and purely ASCII input arrive here with high still false.
    return high;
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
        if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ch = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            // Skipping the low half makes a surrogate pair one '?' rather than two.
            ++i;
        }
        int b = cp1252_byte(ch);
        out.push_back(b < 0 ? '?' : char(b));
    }
    return out;
}

QString path_to_qstring(std::string_view path) { return from_utf8(path); }

std::string path_from_qstring(const QString& path) { return to_utf8(path); }

QByteArray to_native_path(std::string_view path) { return QFile::encodeName(path_to_qstring(path)); }

std::string from_native_path(const QByteArray& native) { return path_from_qstring(QFile::decodeName(native)); }

std::string path_from_stored(std::string_view stored) {
    // The mark is tested separately because text_is_utf8 accepts it without looking at the
    // remaining bytes. A stored name that begins with it is therefore read as Windows-1252.
    if (text_is_utf8(stored) && !stored.starts_with(utf8_bom)) return std::string(stored);
    return cp1252_to_utf8(stored);
}

std::optional<std::string> path_to_stored(std::string_view path) {
    const QString name = path_to_qstring(path);
    if (cp1252_holds(name)) {
        std::string stored = from_qstring(name);
        // Windows-1252 bytes that happen to form UTF-8 ("\xC3\xA9" for two
        // letters) would be read back as other letters: such a name is
        // stored in UTF-8 below.
        if (path_from_stored(stored) == path) return stored;
    }
    // A name the code page cannot hold is stored in UTF-8, which the reader
    // takes as UTF-8. Only one that would not read back (one beginning with
    // a byte-order mark) cannot be stored at all.
    if (path_from_stored(path) == path) return std::string(path);
    return std::nullopt;
}

std::string path_not_stored_note(std::string_view path, std::string_view where) {
    return "The name " + std::string(path) + " cannot be stored in " + std::string(where) +
           ": it would read back as another name.";
}

// Unlike text_is_utf8, this accepts empty and ASCII names and checks the bytes after a byte-order
// mark.
bool native_name_is_utf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const Utf8Char c = utf8_char_at(bytes, i);
        if (c.ch >= 0x80 && c.size == 1) return false;
        i += c.size;
    }
    return true;
}

std::string native_name_shown(std::string_view bytes) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < bytes.size();) {
        const Utf8Char c = utf8_char_at(bytes, i);
        // The same test as in native_name_is_utf8 picks the bytes to escape: 63 61 66 E9 is shown
        // as caf\xE9.
        if (c.ch >= 0x80 && c.size == 1) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 0xF];
        } else {
            out.append(bytes.substr(i, c.size));
        }
        i += c.size;
    }
    return out;
}

std::string path_not_utf8_note(std::string_view native) {
    return "The file " + native_name_shown(native) +
           " cannot be opened: its name is not valid UTF-8 (\\xNN stands for a byte that is not), and this "
           "program opens only files named in UTF-8. Rename the file to open it.";
}

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    // Plain comparisons instead of tolower keep the result independent of the locale and leave
    // bytes above 127, such as those of a UTF-8 letter, untouched.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

}  // namespace vp

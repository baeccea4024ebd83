// The one conversion between the program's 8-bit strings (Windows-1252
// bytes, as documents store them) and Qt's Unicode strings. Every string that
// crosses into Qt, or into the operating system as a file name, goes through
// here.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

namespace vp {

// Windows-1252 bytes to Unicode. Every byte has a character: the five bytes
// the code page leaves unassigned map to the control characters of the same
// number, as the platform's converter does.
QString to_qstring(std::string_view bytes);

// Unicode to Windows-1252 bytes. A character the code page lacks becomes '?'
// (one byte per character, so positions and lengths stay meaningful).
std::string from_qstring(const QString& text);

// One Unicode character to its Windows-1252 byte, or -1 when it has none.
int cp1252_byte(char32_t ch);

// A copy of S with the ASCII letters A-Z in lower case; every other byte
// stays. Only for comparing names and words without regard to case: a file
// name keeps its own case wherever it is used on the disk.
std::string ascii_lower(std::string_view s);

// A file name of the program as the operating system expects it.
QByteArray to_native_path(std::string_view path);
// A file name from the operating system as the program holds it.
std::string from_native_path(const QByteArray& native);

}  // namespace vp

// Code pages of rich text: the Windows and Macintosh code pages an RTF file
// names (\ansicpg, \mac, \pc, \pca, a font's \fcharset or \cpg) and their
// bytes as Unicode. Qt's converters (ICU on Debian) decode every page they
// know; the single-byte Windows pages also have a table of their own for a
// Qt without one, and the Symbol font's page (42) is a table here. A page
// nothing here knows reads as Windows-1252.
#pragma once

#include <QString>

#include <array>
#include <string_view>

namespace vp {

inline constexpr int code_page_ansi = 1252;   // Windows Western, RTF's default
inline constexpr int code_page_mac = 10000;   // Mac Roman (\mac)
inline constexpr int code_page_pc = 437;      // \pc
inline constexpr int code_page_pca = 850;     // \pca
inline constexpr int code_page_symbol = 42;   // the Symbol font's own characters
inline constexpr int code_page_utf8 = 65001;

// The code page of a font character set (\fcharsetN), or 0 when the set
// names none (1, DEFAULT_CHARSET, and sets nothing here knows): the text
// then takes the document's code page.
int code_page_of_charset(int charset);

// Whether byte b opens a two-byte character in the page (Shift-JIS, GBK,
// Big5, the Korean pages).
bool code_page_lead_byte(int code_page, unsigned char b);

// Whether the page is decoded as itself (not as the Windows-1252 fallback).
bool code_page_known(int code_page);

// The bytes of the code page as Unicode. Bytes the page leaves unassigned,
// and a lead byte without its second byte, become U+FFFD.
QString code_page_decode(int code_page, std::string_view bytes);

// The name under which Qt converts the page, or nullptr when it has none.
const char* code_page_qt_name(int code_page);

// The page's own table (bytes 0x80..0xFF), for the single-byte Windows
// pages; nullptr for the others.
const std::array<char16_t, 128>* code_page_table(int code_page);

// The Symbol font's character of byte b.
char16_t symbol_char(unsigned char b);

namespace code_pages_detail {
struct SingleByteTable {
    int code_page;
    std::array<char16_t, 128> chars;
};
extern const SingleByteTable single_byte_tables[];
extern const int single_byte_table_count;
}  // namespace code_pages_detail

}  // namespace vp

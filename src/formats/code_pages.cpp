/*
 * Turns bytes of a given code page into Unicode text, and maps charset numbers to such pages.
 * Decoding treats the symbol, UTF-8 and ANSI pages on their own; any other page goes to a Qt
 * converter first, then to a table of its upper 128 characters, and last to the same to_qstring as
 * ANSI text. The converters are cached per thread, so calls from several threads share no state
 * here.
 */
#include "formats/code_pages.h"

#include <QStringDecoder>

#include <map>
#include <memory>

#include "formats/codec.h"

namespace vp {
namespace {

// The name goes to QStringDecoder as it stands, and several pages may share one: 932 and 10001
// both convert as windows-31j. A page without a row, such as 1252, gets no Qt converter.
struct PageName {
    int code_page;
    const char* qt_name;
};

// The names Qt converts each page under. Mac Japanese is Shift-JIS as far
// as RTF text goes.
constexpr PageName page_names[] = {
    {437, "IBM437"},          {708, "ISO-8859-6"},     {737, "ibm-737"},
    {775, "ibm-775"},         {850, "IBM850"},         {852, "IBM852"},
    {855, "IBM855"},          {857, "IBM857"},         {860, "IBM860"},
    {861, "IBM861"},          {862, "IBM862"},         {863, "IBM863"},
    {864, "IBM864"},          {865, "IBM865"},         {866, "IBM866"},
    {869, "IBM869"},          {874, "windows-874"},    {932, "windows-31j"},
    {936, "GBK"},             {949, "windows-949"},    {950, "windows-950"},
    {1250, "windows-1250"},   {1251, "windows-1251"},  {1253, "windows-1253"},
    {1254, "windows-1254"},   {1255, "windows-1255"},  {1256, "windows-1256"},
    {1257, "windows-1257"},   {1258, "windows-1258"},  {10000, "macintosh"},
    {10001, "windows-31j"},   {10002, "Big5"},         {10003, "EUC-KR"},
    {10006, "x-mac-greek"},   {10007, "x-mac-cyrillic"}, {10008, "GB2312"},
    {10029, "x-mac-centraleurroman"}, {10081, "x-mac-turkish"},
    {20866, "KOI8-R"},        {20932, "EUC-JP"},       {21866, "KOI8-U"},
    {28591, "ISO-8859-1"},    {28592, "ISO-8859-2"},   {28593, "ISO-8859-3"},
    {28594, "ISO-8859-4"},    {28595, "ISO-8859-5"},   {28596, "ISO-8859-6"},
    {28597, "ISO-8859-7"},    {28598, "ISO-8859-8"},   {28599, "ISO-8859-9"},
    {28605, "ISO-8859-15"},   {51932, "EUC-JP"},       {51949, "EUC-KR"},
    {54936, "GB18030"},
};

// The Symbol font's characters of the bytes 0x20..0xFF; 0 where it has none.
constexpr char16_t symbol_table[224] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B,  // 0x20
    0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 0x30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,  // 0x40
    0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,  // 0x50
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,  // 0x60
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9,  // 0x70
    0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0,
    0, 0, 0, 0, 0, 0, 0, 0,                                          // 0x80
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,                                          // 0x90
    0, 0, 0, 0, 0, 0, 0, 0,
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663,  // 0xA0
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,  // 0xB0
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,  // 0xC0
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,  // 0xD0
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,  // 0xE0
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,
    0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,       // 0xF0
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0,
};

// One converter per page and thread, made when first needed.
QStringDecoder* qt_decoder(int code_page) {
    // The map owns the converters, so a returned pointer is good only in this thread and until it
    // ends. Later insertions do not move it.
    thread_local std::map<int, std::unique_ptr<QStringDecoder>> decoders;
    auto it = decoders.find(code_page);
    if (it == decoders.end()) {
        std::unique_ptr<QStringDecoder> d;
        if (const char* name = code_page_qt_name(code_page)) {
            // Stateless, because one converter serves unrelated texts: a character cut off at the
            // end of one call must not join the bytes of the next.
            d = std::make_unique<QStringDecoder>(name, QStringConverter::Flag::Stateless);
            if (!d->isValid()) d.reset();
        }
        // A null is stored too, so a page that Qt cannot convert is looked up once per thread and
        // not at each call.
        it = decoders.emplace(code_page, std::move(d)).first;
    }
    return it->second.get();
}

}  // namespace

// Charset 128, for example, gives page 932, which qt_decoder then converts as windows-31j. A
// charset without a case gives 0.
int code_page_of_charset(int charset) {
    switch (charset) {
    case 0: return 1252;
    case 2: return code_page_symbol;
    case 77: return 10000;
    case 78: return 10001;
    case 79: return 10003;
    case 80: return 10008;
    case 81: return 10002;
    case 85: return 10006;
    case 86: return 10081;
    case 88: return 10029;
    case 89: return 10007;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;
    }
}

bool code_page_lead_byte(int code_page, unsigned char b) {
    switch (code_page) {
    case 932: case 10001:
        // The gap 0xA0 to 0xDF matters: Shift-JIS keeps its half-width katakana there as single
        // bytes, so 0xB1 is a whole character while 0x83 starts a pair.
        return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936: case 949: case 950: case 10002: case 10003: case 10008: case 54936:
        return b >= 0x81 && b <= 0xFE;
    default:
        return false;
    }
}

const char* code_page_qt_name(int code_page) {
    for (const PageName& p : page_names)
        if (p.code_page == code_page) return p.qt_name;
    return nullptr;
}

// Entry i stands for byte 0x80 + i; the bytes below are ASCII and have no entry. The pointer leads
// into the shared table, so nothing is to be freed.
const std::array<char16_t, 128>* code_page_table(int code_page) {
    for (int i = 0; i < code_pages_detail::single_byte_table_count; ++i)
        if (code_pages_detail::single_byte_tables[i].code_page == code_page)
            return &code_pages_detail::single_byte_tables[i].chars;
    return nullptr;
}

bool code_page_known(int code_page) {
    // The first three are pages that code_page_decode handles without a lookup. Asking for any
    // other one also makes and caches this thread's converter.
    return code_page == code_page_ansi || code_page == code_page_symbol || code_page == code_page_utf8 ||
           qt_decoder(code_page) || code_page_table(code_page);
}

char16_t symbol_char(unsigned char b) {
    // Control bytes pass unchanged, and without this check the index below would be negative. Byte
    // 0x61 reads entry 65, the Greek alpha 0x03B1; 0x7F finds 0 and gives the replacement
    // character 0xFFFD.
    if (b < 0x20) return b;
    char16_t c = symbol_table[b - 0x20];
    return c ? c : char16_t(0xFFFD);
}

QString code_page_decode(int code_page, std::string_view bytes) {
    if (code_page == code_page_symbol) {
        QString out;
        for (char c : bytes) out += QChar(symbol_char(static_cast<unsigned char>(c)));
        return out;
    }
    if (code_page == code_page_utf8) return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    if (code_page != code_page_ansi) {
        // Qt comes before the table because a table gives one character per byte and cannot join
        // the byte pairs of the East Asian pages.
        if (QStringDecoder* d = qt_decoder(code_page)) return d->decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        if (const std::array<char16_t, 128>* table = code_page_table(code_page)) {
            QString out;
            for (char c : bytes) {
                // Where char is signed, 0xE9 would be negative and pass for ASCII; as unsigned it
                // reads entry 0x69.
                auto b = static_cast<unsigned char>(c);
                out += QChar(b < 0x80 ? char16_t(b) : (*table)[b - 0x80]);
            }
            return out;
        }
    }
    // ANSI text ends here, and so does a page without converter or table: no error is raised, so
    // only code_page_known tells the two apart.
    return to_qstring(bytes);
}

}  // namespace vp

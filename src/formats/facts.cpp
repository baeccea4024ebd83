#include "formats/facts.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "formats/codec.h"

namespace vp {
namespace facts_detail {
namespace {

int digit_value(char ch, int base) {
    int v;
    if (ch >= '0' && ch <= '9') v = ch - '0';
    else if (ch >= 'a' && ch <= 'f') v = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F') v = ch - 'A' + 10;
    else return -1;
    return v < base ? v : -1;
}

}  // namespace

namespace {

// The value of a number read as a sign and a magnitude, checked against the
// range of its kind.
int64_t signed_in_range(bool neg, uint64_t v, IntKind kind) {
    if (neg) {
        if (kind == IntKind::u32) throw FactError(fact_err_bad_number);
        if ((kind == IntKind::u16 || kind == IntKind::u8) && v != 0) throw FactError(fact_err_bad_number);
        // -2147483648 is accepted: the writer writes it for the smallest value.
        if (v > 2147483648ull) throw FactError(fact_err_too_large);
    }
    int64_t s = neg ? -int64_t(v) : int64_t(v);
    int64_t lo, hi;
    switch (kind) {
    case IntKind::i32: lo = INT32_MIN; hi = INT32_MAX; break;
    case IntKind::u32: lo = 0; hi = UINT32_MAX; break;
    case IntKind::u16: lo = 0; hi = UINT16_MAX; break;
    case IntKind::i16: lo = INT16_MIN; hi = INT16_MAX; break;
    case IntKind::u8: lo = 0; hi = UINT8_MAX; break;
    case IntKind::i8: lo = INT8_MIN; hi = INT8_MAX; break;
    default: lo = hi = 0;
    }
    if (s < lo || s > hi) throw FactError(fact_err_too_large);
    return s;
}

bool is_digit(char ch) { return static_cast<unsigned char>(ch - '0') < 10; }

}  // namespace

int64_t read_int_general(Cursor& c, IntKind kind) {
    c.skip_spaces();
    bool neg = false;
    if (c.peek() == '-' && !c.at_end()) {
        neg = true;
        ++c.p;
    }
    // Nearly every number of a file is a plain decimal of a few digits: read
    // it without the base and overflow tests of every digit. Up to 19 digits
    // cannot overflow 64 bits; anything longer takes the general way.
    if (!c.at_end() && is_digit(*c.p) &&
        !(c.p[0] == '0' && c.end - c.p >= 2 && (c.p[1] == 'x' || c.p[1] == 'X' || c.p[1] == 'o' || c.p[1] == 'O'))) {
        const char* q = c.p;
        const char* stop = c.end - q > 19 ? q + 19 : c.end;
        uint64_t v = 0;
        while (q < stop && is_digit(*q)) v = v * 10 + uint64_t(*q++ - '0');
        if (q == c.end || !is_digit(*q)) {
            if (v > 0xFFFFFFFFull) throw FactError(fact_err_too_large);
            c.p = q;
            // A positive number within its kind needs no further test.
            static constexpr uint64_t largest[] = {INT32_MAX, UINT32_MAX, UINT16_MAX, INT16_MAX, UINT8_MAX, INT8_MAX};
            if (!neg && v <= largest[int(kind)]) return int64_t(v);
            return signed_in_range(neg, v, kind);
        }
    }
    int base = 10;
    if (c.end - c.p >= 2 && c.p[0] == '0') {
        char x = c.p[1];
        if (x == 'x' || x == 'X') base = 16;
        else if (x == 'o' || x == 'O') base = 8;
        if (base != 10) c.p += 2;
    }
    if (c.at_end() || digit_value(*c.p, base) < 0) throw FactError(fact_err_bad_number);
    uint64_t v = 0;
    while (!c.at_end()) {
        int d = digit_value(*c.p, base);
        if (d < 0) break;
        v = v * uint64_t(base) + uint64_t(d);
        if (v > 0xFFFFFFFFull) throw FactError(fact_err_too_large);
        ++c.p;
    }
    return signed_in_range(neg, v, kind);
}

namespace {

// The digits at the front of eight bytes (the first in the lowest byte) and
// their value; a count of 0 when the first is no digit, 8 when all are.
struct EightDigits {
    int count;
    uint32_t value;
};
EightDigits eight_digits(const char* q) {
    uint64_t w;
    std::memcpy(&w, q, 8);
    // A byte is a digit when its high half is 3 and adding 6 leaves it 3; a
    // carry out of a byte comes only from a byte that is no digit, so the
    // first byte found is right.
    constexpr uint64_t high = 0xF0F0F0F0F0F0F0F0ull, threes = 0x3030303030303030ull;
    const uint64_t other = ((w & high) ^ threes) | (((w + 0x0606060606060606ull) & high) ^ threes);
    if (other == 0) return {8, 0};
    const int count = std::countr_zero(other) >> 3;
    if (count == 0) return {0, 0};
    // The digits moved to the top bytes, behind zeros, then joined in pairs,
    // fours and eights.
    uint64_t d = (w & 0x0F0F0F0F0F0F0F0Full) << (64 - 8 * count);
    d = ((d * 2561) >> 8) & 0x00FF00FF00FF00FFull;
    d = ((d * 6553601) >> 16) & 0x0000FFFF0000FFFFull;
    d = (d * 42949672960001ull) >> 32;
    return {count, uint32_t(d)};
}

}  // namespace

int64_t read_int_long(Cursor& c, IntKind kind) {
    static constexpr uint32_t largest[] = {INT32_MAX, UINT32_MAX, UINT16_MAX, INT16_MAX, UINT8_MAX, INT8_MAX};
    // The magnitude of the smallest value of each kind; 0 where a kind has no sign.
    static constexpr uint32_t smallest[] = {uint32_t(INT32_MAX) + 1, 0, 0, uint32_t(INT16_MAX) + 1, 0,
                                            uint32_t(INT8_MAX) + 1};
    const char* q = c.p;
    const bool neg = q < c.end && *q == '-';
    if (neg) ++q;
    // A lone leading 0 may start "0x" or "0o"; an unsigned 32-bit number
    // refuses any sign, "-0" included; and each kind has its range. Such
    // numbers are left to the general way, which reports them.
    auto leave_to_general = [&](uint32_t v, bool prefix) {
        return prefix || (neg && kind == IntKind::u32) || v > (neg ? smallest[int(kind)] : largest[int(kind)]);
    };
    // Up to seven digits followed by some other byte, read at once.
    if constexpr (std::endian::native == std::endian::little) {
        if (c.end - q >= 8) {
            const EightDigits e = eight_digits(q);
            if (e.count > 0 && e.count < 8) {
                const char after = char(q[e.count] | 0x20);
                if (leave_to_general(e.value, e.count == 1 && *q == '0' && (after == 'x' || after == 'o')))
                    return read_int_general(c, kind);
                c.p = q + e.count;
                return neg ? -int64_t(e.value) : int64_t(e.value);
            }
        }
    }
    // Up to nine digits cannot overflow, so each costs a multiply and an add.
    const char* digits = q;
    const char* stop = c.end - q > 9 ? q + 9 : c.end;
    uint32_t v = 0;
    while (q < stop && static_cast<unsigned char>(*q - '0') < 10) v = v * 10 + uint32_t(*q++ - '0');
    const bool ended = q == c.end || static_cast<unsigned char>(*q - '0') >= 10;
    const bool prefix = q - digits == 1 && *digits == '0' && q < c.end && ((*q | 0x20) == 'x' || (*q | 0x20) == 'o');
    if (q == digits || !ended || leave_to_general(v, prefix)) return read_int_general(c, kind);
    c.p = q;
    return neg ? -int64_t(v) : int64_t(v);
}

void read_string(Cursor& c, std::string& out) {
    c.skip_spaces();
    if (c.at_end() || *c.p != '"') throw FactError(fact_err_no_quote);
    ++c.p;
    // Most texts of a file are short and plain (a label, an empty text):
    // looked at byte by byte up to their closing quote without a call.
    {
        const char* q = c.p;
        const char* stop = c.end - q > 32 ? q + 32 : c.end;
        while (q < stop && *q != '"' && *q != '\\') ++q;
        if (q < stop && *q == '"') {
            out.assign(c.p, q);
            c.p = q + 1;
            return;
        }
    }
    out.clear();
    const char* run = c.p;
    // The first quote from c.p on, looked for again only once an escaped
    // quote has been passed: a long text of many escapes (line breaks) is
    // searched once, not once for every escape.
    const auto next_quote = [&c] { return static_cast<const char*>(std::memchr(c.p, '"', size_t(c.end - c.p))); };
    const char* quote = next_quote();
    for (;;) {
        // The text runs to the closing quote or to the first backslash
        // before it; both are found a block at a time.
        if (quote && quote < c.p) quote = next_quote();
        const char* stop = quote ? quote : c.end;
        const char* slash = static_cast<const char*>(std::memchr(c.p, '\\', size_t(stop - c.p)));
        if (!slash) {
            out.append(run, stop);
            // Without a closing quote the text runs to the end of the line.
            c.p = quote ? quote + 1 : c.end;
            return;
        }
        c.p = slash;
        char r = 0;
        if (c.end - slash >= 2) {
            const char e = slash[1];
            if (e == 'n') r = '\n';
            else if (e == 'r') r = '\r';
            else if (e == '\\') r = '\\';
            else if (e == '"') r = '"';
        }
        if (r) {
            out.append(run, slash);
            out.push_back(r);
            c.p = slash + 2;
            run = c.p;
        } else {
            // Any other backslash stands for itself.
            ++c.p;
        }
    }
}

FactChar read_char(Cursor& c) {
    c.skip_spaces();
    const char* p = c.p;
    ptrdiff_t left = c.end - p;
    if (left >= 4 && p[0] == '\'' && p[1] == '\\' && p[3] == '\'' && (p[2] == 'n' || p[2] == 'r' || p[2] == '0')) {
        c.p += 4;
        return FactChar{p[2] == 'n' ? '\n' : p[2] == 'r' ? '\r' : '\0'};
    }
    if (left >= 3 && p[0] == '\'' && p[1] != '\0' && p[2] == '\'') {
        c.p += 3;
        return FactChar{p[1]};
    }
    throw FactError(fact_err_bad_char);
}

ByteBlock read_bytes(Cursor& c) {
    c.skip_spaces();
    if (c.peek() != '$' || c.at_end()) throw FactError(fact_err_no_dollar);
    ++c.p;
    if (c.peek() != '[' || c.at_end()) throw FactError(fact_err_no_bracket);
    ++c.p;
    ByteBlock b;
    for (;;) {
        c.skip_spaces();
        if (c.end - c.p < 2) throw FactError(fact_err_bad_number);
        int hi = digit_value(c.p[0], 16), lo = digit_value(c.p[1], 16);
        if (hi < 0 || lo < 0) throw FactError(fact_err_bad_number);
        b.bytes.push_back(uint8_t(hi * 16 + lo));
        c.p += 2;
        c.skip_spaces();
        if (c.at_end()) throw FactError(fact_err_no_bracket);
        char ch = *c.p++;
        if (ch == ',') continue;
        if (ch == ']') return b;
        throw FactError(fact_err_no_bracket);
    }
}

double read_real(Cursor& c) {
    c.skip_spaces();
    const char* start = c.p;
    const char* p = c.p;
    if (p < c.end && *p == '-') ++p;
    const char* digits = p;
    while (p < c.end && ((*p >= '0' && *p <= '9') || *p == '.')) ++p;
    bool any_digit = false;
    for (const char* q = digits; q < p; ++q) any_digit |= (*q >= '0' && *q <= '9');
    if (!any_digit) throw FactError(fact_err_bad_real);
    if (p < c.end && (*p == 'e' || *p == 'E')) {
        const char* e = p + 1;
        if (e < c.end && (*e == '+' || *e == '-')) ++e;
        if (e < c.end && *e >= '0' && *e <= '9') {
            while (e < c.end && *e >= '0' && *e <= '9') ++e;
            p = e;
        }
    }
    std::string text(start, p);
    char* endp = nullptr;
    double v = std::strtod(text.c_str(), &endp);
    if (endp != text.c_str() + text.size()) throw FactError(fact_err_bad_real);
    c.p = p;
    return v;
}

void write_int(std::string& out, int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void write_string(std::string& out, std::string_view s) {
    out.push_back('"');
    size_t run = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char* esc = nullptr;
        switch (s[i]) {
        case '\n': esc = "\\n"; break;
        case '\r': esc = "\\r"; break;
        case '"': esc = "\\\""; break;
        case '\\': esc = "\\\\"; break;
        default: continue;
        }
        out.append(s.data() + run, i - run);
        out.append(esc);
        run = i + 1;
    }
    out.append(s.data() + run, s.size() - run);
    out.push_back('"');
}

void write_char(std::string& out, FactChar ch) {
    out.push_back('\'');
    if (ch.c == '\n') out.append("\\n");
    else if (ch.c == '\r') out.append("\\r");
    else if (ch.c == '\0') out.append("\\0");
    else out.push_back(ch.c);
    out.push_back('\'');
}

void write_bytes(std::string& out, const ByteBlock& b) {
    static const char hex[] = "0123456789ABCDEF";
    out.append("$[");
    for (size_t i = 0; i < b.bytes.size(); ++i) {
        if (i) out.push_back(',');
        out.push_back(hex[b.bytes[i] >> 4]);
        out.push_back(hex[b.bytes[i] & 15]);
    }
    out.push_back(']');
}

void write_real(std::string& out, double v) {
    char buf[40];
    int n = std::snprintf(buf, sizeof buf, "%.10g", v);
    out.append(buf, size_t(n));
}

std::string_view take_name(Cursor& c) {
    const char* start = c.p;
    while (!c.at_end()) {
        char ch = *c.p;
        if (ch == ',' || ch == '(' || ch == ')' || ch == ']') break;
        ++c.p;
    }
    return std::string_view(start, size_t(c.p - start));
}

int open_regular_file(const std::string& path) {
    // Opened without waiting: a named pipe without a writer would otherwise
    // block the program for good before the test below could refuse it.
    QByteArray native = to_native_path(path);
    int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw FactError(file_error_number(path, errno, false));
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FactError(file_error_number(path, EACCES, false));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

void for_each_file_block(const std::string& path, const std::function<void(const char*, size_t)>& f,
                         uint64_t most) {
    for_each_file_block_while(path, [&f](const char* data, size_t n) {
        f(data, n);
        return true;
    }, most);
}

bool for_each_file_block_while(const std::string& path, const std::function<bool(const char*, size_t)>& f,
                               uint64_t most) {
    const int fd = open_regular_file(path);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // A buffer no larger than the file (up to 1 MB), left uninitialised: the
    // first touch of each of its pages costs a fault, and most files read
    // (settings, error texts, knowledge files) are a few kilobytes.
    struct stat st;
    const size_t file_size = ::fstat(fd, &st) == 0 && st.st_size > 0 ? size_t(st.st_size) : 0;
    if (file_size > most) throw FactError(file_err_too_large).beyond(most);
    const size_t buf_size = std::clamp<size_t>(file_size + 1, 4096, size_t(1) << 20);
    const std::unique_ptr<char[]> buf(new char[buf_size]);
    uint64_t read = 0;
    for (;;) {
        ssize_t n = ::read(fd, buf.get(), buf_size);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FactError(file_error_number(path, errno, false));
        }
        if (n == 0) break;
        read += uint64_t(n);
        if (read > most) throw FactError(file_err_too_large).beyond(most);
        if (!f(buf.get(), size_t(n))) return false;
    }
    return true;
}

}  // namespace facts_detail

std::string read_whole_file(const std::string& path, uint64_t most) {
    std::string out;
    facts_detail::for_each_file_block(path, [&](const char* data, size_t n) { out.append(data, n); }, most);
    return out;
}

int file_error_number(const std::string& path, int posix_errno, bool for_write) {
    // Numbers as the platform gives them: 2 no such file, 3 no such folder,
    // 5 access denied, 32 in use, 80 the name taken, 112 disk full, 29/30
    // write/read fault.
    QFileInfo info(path_to_qstring(path));
    QDir dir = info.absoluteDir();
    switch (posix_errno) {
    case ENOENT:
        return dir.exists() ? 7002 : 7003;
    case ENOTDIR:
        return 7003;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return 7005;
    case EBUSY:
    case ETXTBSY:
        return 7032;
    case EEXIST:
        return 7080;
    case ENOSPC:
        return 7112;
    case EMFILE:
    case ENFILE:
        return 7004;
    case ENAMETOOLONG:
        return 7206;
    default:
        break;
    }
    // The cause was not told: look at the path itself.
    if (!dir.exists()) return 7003;
    if (for_write) {
        if (info.exists() && (!info.isWritable() || info.isDir())) return 7005;
        if (!QFileInfo(dir.absolutePath()).isWritable()) return 7005;
        return 7029;
    }
    if (!info.exists()) return 7002;
    if (!info.isReadable() || info.isDir()) return 7005;
    return 7030;
}

}  // namespace vp

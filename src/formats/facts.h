// Saved-fact text: the one line-oriented text form of every file in which the
// program keeps facts (documents, the settings file, error texts, knowledge
// files, check marks).
//
// A fact is one line: the kind's name and, for a kind with arguments, the
// arguments in parentheses separated by commas, with no spaces:
//     p_(1,1)
//     j_(7,"Start",1,0,0,3,0,161,15,1,0,0,"text\nwith lines")
// Lines carry no type marks: each argument is written and read by the kind
// its record declares. A record type describes itself to this code with
//     static constexpr std::string_view fact_name = "p_";
//     auto fields()       { return std::tie(key, value); }
//     auto fields() const { return std::tie(key, value); }
// and the C++ type of each field chooses its text form:
//     int32_t, uint32_t, uint16_t, int16_t, uint8_t, int8_t   integers
//     std::string                                               string
//     FactChar                                                  character
//     ByteBlock                                                 byte block
//     double                                                    real
//     std::vector<T>                                            list of T
//
// Reading reports the numbered errors of the fact store through FactError:
//   1401 a number does not start with a digit of its base, a sign where the
//        kind has none, a bad hexadecimal digit in a byte block
//   1031 a number too large for 32 bits or for its kind
//   1402 a malformed real            1403 a string without its opening quote
//   1404 a malformed character       1405 '[' missing, or ']' after a byte block
//   1406 a list element followed by neither ',' nor ']'
//   1407 a name of no kind of the section (also an empty line)
//   1408 '(' missing after the name  1409 ',' or ')' missing after an argument
//   1410 '$' missing before a byte block
//   1411 a line longer than any real file holds
//   7000 + n  the file cannot be opened or created (n as the platform
//        numbers it: 2 no such file, 3 no such folder, 5 access denied,
//        32 in use, 223 larger than its reader takes: formats/data_limits.h)
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "formats/data_limits.h"
#include "formats/fact_table.h"
#include "formats/whole_file.h"

namespace vp {

inline constexpr int fact_err_too_large = 1031;
inline constexpr int fact_err_bad_number = 1401;
inline constexpr int fact_err_bad_real = 1402;
inline constexpr int fact_err_no_quote = 1403;
inline constexpr int fact_err_bad_char = 1404;
inline constexpr int fact_err_no_bracket = 1405;
inline constexpr int fact_err_bad_list = 1406;
inline constexpr int fact_err_unknown_name = 1407;
inline constexpr int fact_err_no_paren = 1408;
inline constexpr int fact_err_bad_args = 1409;
inline constexpr int fact_err_no_dollar = 1410;
inline constexpr int fact_err_line_too_long = 1411;

// The longest line the reader accepts: far beyond any file the program
// writes, small enough that a damaged file cannot exhaust memory.
inline constexpr size_t fact_max_line = size_t(64) << 20;

// A character argument: one byte in single quotes.
struct FactChar {
    char c = 0;
    friend bool operator==(const FactChar&, const FactChar&) = default;
};

// A byte block argument: "$[" two hex digits per byte, separated by ','.
struct ByteBlock {
    std::vector<uint8_t> bytes;
    friend bool operator==(const ByteBlock&, const ByteBlock&) = default;
};

namespace facts_detail {

// Reading position inside one line.
struct Cursor {
    const char* p;
    const char* end;
    bool at_end() const { return p >= end; }
    char peek() const { return p < end ? *p : '\0'; }
    void skip_spaces() {
        while (p < end && *p == ' ') ++p;
    }
};

enum class IntKind { i32, u32, u16, i16, u8, i8 };

// Any number of a kind, with its errors.
int64_t read_int_general(Cursor& c, IntKind kind);

// A number of more than one character: eight bytes at a time where the line
// holds them, else digit by digit; the general way for the rest.
int64_t read_int_long(Cursor& c, IntKind kind);

// Nearly every number of a file is a plain decimal of a few digits, perhaps
// negative, and most are one digit alone (a level, a flag, a zero): that is
// read here without a call, with one test of the two bytes; the others by
// read_int_long. Spaces, other bases, longer numbers and numbers out of their
// kind's range take the general way, which reports them.
inline int64_t read_int(Cursor& c, IntKind kind) {
    const char* q = c.p;
    if (c.end - q >= 2) {
        const unsigned first = unsigned(static_cast<unsigned char>(q[0])) - '0';
        const unsigned second = unsigned(static_cast<unsigned char>(q[1])) - '0';
        // A lone leading 0 may start "0x" or "0o".
        const char after = char(q[1] | 0x20);
        if (first < 10 && second >= 10 && after != 'x' && after != 'o') {
            c.p = q + 1;
            return int64_t(first);
        }
    }
    return read_int_long(c, kind);
}

void read_string(Cursor& c, std::string& out);
FactChar read_char(Cursor& c);
ByteBlock read_bytes(Cursor& c);
double read_real(Cursor& c);

void write_int(std::string& out, int64_t v);
void write_string(std::string& out, std::string_view s);
void write_char(std::string& out, FactChar ch);
void write_bytes(std::string& out, const ByteBlock& b);
void write_real(std::string& out, double v);

template <class T> struct is_vector : std::false_type {};
template <class T> struct is_vector<std::vector<T>> : std::true_type {};

template <class T>
void read_arg(Cursor& c, T& out);

template <class T>
void read_list(Cursor& c, std::vector<T>& out) {
    c.skip_spaces();
    if (c.peek() != '[') throw FactError(fact_err_no_bracket);
    ++c.p;
    out.clear();
    c.skip_spaces();
    if (c.peek() == ']') { ++c.p; return; }
    for (;;) {
        T elem{};
        read_arg(c, elem);
        out.push_back(std::move(elem));
        c.skip_spaces();
        char ch = c.peek();
        if (c.at_end()) throw FactError(fact_err_bad_list);
        ++c.p;
        if (ch == ',') continue;
        if (ch == ']') return;
        throw FactError(fact_err_bad_list);
    }
}

template <class T>
void read_arg(Cursor& c, T& out) {
    if constexpr (std::is_same_v<T, int32_t>) out = int32_t(read_int(c, IntKind::i32));
    else if constexpr (std::is_same_v<T, uint32_t>) out = uint32_t(read_int(c, IntKind::u32));
    else if constexpr (std::is_same_v<T, uint16_t>) out = uint16_t(read_int(c, IntKind::u16));
    else if constexpr (std::is_same_v<T, int16_t>) out = int16_t(read_int(c, IntKind::i16));
    else if constexpr (std::is_same_v<T, uint8_t>) out = uint8_t(read_int(c, IntKind::u8));
    else if constexpr (std::is_same_v<T, int8_t>) out = int8_t(read_int(c, IntKind::i8));
    // A string without its closing quote runs to the end of the line; the
    // argument list or list around it then fails for want of ',' or ')'.
    else if constexpr (std::is_same_v<T, std::string>) read_string(c, out);
    else if constexpr (std::is_same_v<T, FactChar>) out = read_char(c);
    else if constexpr (std::is_same_v<T, ByteBlock>) out = read_bytes(c);
    else if constexpr (std::is_same_v<T, double>) out = read_real(c);
    else if constexpr (is_vector<T>::value) read_list(c, out);
    else static_assert(sizeof(T) == 0, "no saved-fact text form for this field type");
}

template <class T>
void write_arg(std::string& out, const T& v) {
    if constexpr (std::is_integral_v<T>) write_int(out, int64_t(v));
    else if constexpr (std::is_same_v<T, std::string>) write_string(out, v);
    else if constexpr (std::is_same_v<T, FactChar>) write_char(out, v);
    else if constexpr (std::is_same_v<T, ByteBlock>) write_bytes(out, v);
    else if constexpr (std::is_same_v<T, double>) write_real(out, v);
    else if constexpr (is_vector<T>::value) {
        out.push_back('[');
        bool first = true;
        for (const auto& e : v) {
            if (!first) out.push_back(',');
            first = false;
            write_arg(out, e);
        }
        out.push_back(']');
    } else static_assert(sizeof(T) == 0, "no saved-fact text form for this field type");
}

template <class R>
constexpr size_t arity() {
    return std::tuple_size_v<decltype(std::declval<R&>().fields())>;
}

// Reads the argument list of one fact of kind R (the name already matched).
template <class R>
void read_fields(Cursor& c, R& rec) {
    if constexpr (arity<R>() > 0) {
        c.skip_spaces();
        if (c.peek() != '(') throw FactError(fact_err_no_paren);
        ++c.p;
        constexpr size_t n = arity<R>();
        size_t i = 0;
        std::apply(
            [&](auto&... field) {
                auto one = [&](auto& f) {
                    read_arg(c, f);
                    c.skip_spaces();
                    char want = (++i == n) ? ')' : ',';
                    if (c.peek() != want || c.at_end()) throw FactError(fact_err_bad_args);
                    ++c.p;
                };
                (one(field), ...);
            },
            rec.fields());
    }
}

// Splits the fact's name off the front of a line: every character up to the
// first ',', '(', ')', ']' or the end of the line, spaces included.
std::string_view take_name(Cursor& c);

// Opens a file for reading and answers its descriptor, which the caller
// closes. Anything that is not a regular file (a folder, a named pipe, a
// device) is refused without waiting on it, as access denied; raises
// FactError 7000 + n.
int open_regular_file(const std::string& path);
// Feeds every block of a regular file to f, in order; raises FactError
// 7000 + n. A file of more than most bytes is refused (file_err_too_large):
// before a byte is read when the system tells its size, else (a file that
// grows while it is read) once the blocks reach the limit.
void for_each_file_block(const std::string& path, const std::function<void(const char*, size_t)>& f,
                         uint64_t most = no_size_limit);
// The same, stopping after a block for which f answers false; answers
// whether every block was fed.
bool for_each_file_block_while(const std::string& path, const std::function<bool(const char*, size_t)>& f,
                               uint64_t most = no_size_limit);

// The first line feed or carriage return in [p, end), or end: one pass
// over the bytes, sixteen at a time where the processor allows.
inline const char* find_line_break(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        if (found) return p + __builtin_ctz(unsigned(found));
    }
#endif
    while (p < end && *p != '\n' && *p != '\r') ++p;
    return p;
}

// Collects lines across buffer boundaries, dropping every carriage return,
// and hands each to the reader. It runs once per line of every file read,
// so the reader is called directly, and a line that lies whole in one
// buffer, ended by LF or CR LF, is handed over where it lies, found in one
// pass over its bytes.
template <class Fn>
class LineSplitter {
public:
    explicit LineSplitter(Fn& fn) : fn_(fn) {}

    void feed(const char* p, size_t n) {
        const char* end = p + n;
        while (p < end) {
            if (pending_.empty()) {
                const char* brk = find_line_break(p, end);
                const char* next = nullptr;
                if (brk < end && *brk == '\n') next = brk + 1;
                else if (end - brk >= 2 && brk[0] == '\r' && brk[1] == '\n') next = brk + 2;
                if (next) {
                    check(size_t(brk - p));
                    fn_(std::string_view(p, size_t(brk - p)));
                    p = next;
                    continue;
                }
            }
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
            const char* stop = lf ? lf : end;
            for (const char* q = p; q < stop; ++q)
                if (*q != '\r') pending_.push_back(*q);
            check(pending_.size());
            if (lf) {
                fn_(std::string_view(pending_));
                pending_.clear();
            }
            p = lf ? lf + 1 : end;
        }
    }

    // The last line needs no line feed; nothing after the last one is a line.
    void finish() {
        if (!pending_.empty()) fn_(std::string_view(pending_));
        pending_.clear();
    }

private:
    static void check(size_t len) {
        if (len > fact_max_line) throw FactError(fact_err_line_too_long);
    }
    Fn& fn_;
    std::string pending_;
};

// Calls the reader of every line of a file or text; reports the first error.
template <class Fn>
void for_each_line(std::string_view text, Fn&& line_fn) {
    LineSplitter<std::remove_reference_t<Fn>> s(line_fn);
    s.feed(text.data(), text.size());
    s.finish();
}
template <class Fn>
void for_each_file_line(const std::string& path, Fn&& line_fn, uint64_t most = no_size_limit) {
    LineSplitter<std::remove_reference_t<Fn>> s(line_fn);
    for_each_file_block(path, [&](const char* data, size_t n) { s.feed(data, n); }, most);
    s.finish();
}

}  // namespace facts_detail

// Appends the saved-fact text of one record (without the line end).
template <class R>
void fact_write(std::string& out, const R& rec) {
    out.append(R::fact_name);
    if constexpr (facts_detail::arity<R>() > 0) {
        out.push_back('(');
        bool first = true;
        std::apply(
            [&](const auto&... field) {
                auto one = [&](const auto& f) {
                    if (!first) out.push_back(',');
                    first = false;
                    facts_detail::write_arg(out, f);
                };
                (one(field), ...);
            },
            rec.fields());
        out.push_back(')');
    }
}

template <class R>
std::string fact_to_line(const R& rec) {
    std::string s;
    fact_write(s, rec);
    return s;
}

// A fact section: the ordered list of the record kinds one file holds.
template <class... Rs>
struct FactSection {
    // Parses one line into whichever kind its name names and hands the
    // record to sink. Raises FactError on a bad line.
    template <class Sink>
    static void parse_line(std::string_view line, Sink& sink) {
        facts_detail::Cursor c{line.data(), line.data() + line.size()};
        // Nearly every line starts with its kind's name and '(': the kind is
        // found from the first bytes, as cutting the name out would find it.
        if ((starts_kind<Rs>(c, sink) || ...)) return;
        c.skip_spaces();
        std::string_view name = facts_detail::take_name(c);
        bool matched = false;
        (try_kind<Rs>(name, c, sink, matched) || ...);
        if (!matched) throw FactError(fact_err_unknown_name);
    }

    // Reads every line of text, in order; the facts of the lines before a
    // bad line have reached the sink when the error is raised.
    template <class Sink>
    static void read_text(std::string_view text, Sink&& sink) {
        facts_detail::for_each_line(text, [&](std::string_view line) { parse_line(line, sink); });
    }

    // Reads a file; raises FactError (7000 + n when it cannot be opened, or
    // holds more than most bytes).
    template <class Sink>
    static void consult(const std::string& path, Sink&& sink, uint64_t most = no_size_limit) {
        facts_detail::for_each_file_line(path, [&](std::string_view line) { parse_line(line, sink); }, most);
    }

private:
    template <class R, class Sink>
    static bool starts_kind(facts_detail::Cursor& c, Sink& sink) {
        constexpr std::string_view name = R::fact_name;
        static_assert(!name.empty() && name.find_first_of(" ,()]") == std::string_view::npos,
                      "a fact name is cut at these characters");
        if constexpr (facts_detail::arity<R>() == 0) {
            return false;
        } else {
            if (size_t(c.end - c.p) <= name.size() || c.p[0] != name[0] || c.p[name.size()] != '(' ||
                std::memcmp(c.p + 1, name.data() + 1, name.size() - 1) != 0)
                return false;
            c.p += name.size();
            build<R>(c, sink);
            return true;
        }
    }

    template <class R, class Sink>
    static bool try_kind(std::string_view name, facts_detail::Cursor& c, Sink& sink, bool& matched) {
        if (name != R::fact_name) return false;
        matched = true;
        build<R>(c, sink);
        return true;
    }

    template <class R, class Sink>
    static void build(facts_detail::Cursor& c, Sink& sink) {
        // A sink that keeps records in tables has each built where it stays.
        auto fill = [&c](R& rec) { facts_detail::read_fields(c, rec); };
        if constexpr (requires { sink.template build<R>(fill); }) {
            sink.template build<R>(fill);
        } else {
            R rec{};
            fill(rec);
            sink(std::move(rec));
        }
    }
};

// Builds the text of a file: every record of each table, one line each,
// every line ended by CR LF.
class FactWriter {
public:
    template <class R>
    void add(const R& rec) {
        fact_write(text_, rec);
        text_.append("\r\n");
    }
    template <class R>
    void add_table(const FactTable<R>& table) {
        auto cur = table.cursor();
        while (const R* r = cur.next()) add(*r);
    }
    const std::string& text() const { return text_; }
    std::string& text() { return text_; }
    void reserve(size_t n) { text_.reserve(n); }
    // Writes the text to the file, replacing it whole; a failure leaves
    // any earlier file as it was and raises FactError 7000 + n.
    void save(const std::string& path) const { write_whole_file(path, text_); }

private:
    std::string text_;
};

// The number 7000 + n for a file that cannot be used, n as the platform
// numbers it. for_write tells whether the file was to be created.
int file_error_number(const std::string& path, int posix_errno, bool for_write);

}  // namespace vp

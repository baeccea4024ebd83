// The program's own text formatter.
//
// Message texts, error texts and number formats may come from data files,
// so they are never handed to printf. A format knows three marks:
//     %s   the next argument, as text
//     %    (followed by anything but 's' or '%') the next argument, as a
//          decimal integer
//     %%   one percent sign
// A real argument in a bare "%" may carry an optional "-" (left alignment),
// a minimum width and "." with a precision ("%-6.2"): with a precision it
// keeps exactly that many decimals, without one it has ten decimals from
// which trailing zeros and then a trailing point are removed (12.0 gives
// "12", one third "0.3333333333"); shorter output is padded with blanks to
// the width. Integer and text arguments never read these marks, so a "-" or
// a digit after their "%" stays literal text.
// The placeholders take the arguments in order, one each. The text ends at
// the first placeholder for which no argument is left; arguments beyond the
// last placeholder are not shown. An argument is copied as it is: a "%s"
// inside an argument stays "%s".
//
//     util_format("Loading %s", {"a.vrn"})            -> "Loading a.vrn"
//     util_format("%s ErrNo=%", {"Loading a.vrn", 7002})
//                                                     -> "Loading a.vrn ErrNo=7002"
//     util_format("Vorn% Rel %.% Format", {2001, 1, 0}) -> "Vorn2001 Rel 1.0 Format"
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace vp {

// One argument of a format: a string or an integer. Either kind fills either
// placeholder; an integer is always written in decimal.
class FormatArg {
public:
    FormatArg(std::string_view s) : text_(s) {}
    FormatArg(const std::string& s) : text_(s) {}
    FormatArg(const char* s) : text_(s ? std::string_view(s) : std::string_view()) {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    FormatArg(T v) : is_int_(true), value_(static_cast<int64_t>(v)) {}
    template <std::floating_point T>
    FormatArg(T v) : is_real_(true), real_(static_cast<double>(v)) {}

    bool is_int() const { return is_int_; }
    bool is_real() const { return is_real_; }
    double real() const { return real_; }
    int64_t value() const { return value_; }
    std::string_view text() const { return text_; }
    // Appends the argument's text to out.
    void append_to(std::string& out) const;

private:
    bool is_int_ = false;
    bool is_real_ = false;
    int64_t value_ = 0;
    double real_ = 0;
    std::string_view text_;
};

// Fills fmt with args as described above.
std::string util_format(std::string_view fmt, std::span<const FormatArg> args);
inline std::string util_format(std::string_view fmt, std::initializer_list<FormatArg> args) {
    return util_format(fmt, std::span<const FormatArg>(args.begin(), args.size()));
}

// A message of the program (its 8-bit text) filled with the name of a file
// or folder, held as UTF-8 (formats/codec.h): the message in UTF-8, for the
// boxes that show UTF-8 (msgbox_note_utf8 and the like).
std::string util_format_name(std::string_view fmt, std::string_view name);

// The same, appending to out.
void util_format_append(std::string& out, std::string_view fmt, std::span<const FormatArg> args);
inline void util_format_append(std::string& out, std::string_view fmt, std::initializer_list<FormatArg> args) {
    util_format_append(out, fmt, std::span<const FormatArg>(args.begin(), args.size()));
}

}  // namespace vp

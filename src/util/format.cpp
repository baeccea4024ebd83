#include "util/format.h"

#include <charconv>

namespace vp {

void FormatArg::append_to(std::string& out) const {
    if (!is_int_) {
        out.append(text_);
        return;
    }
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value_);
    out.append(buf, res.ptr);
}

void util_format_append(std::string& out, std::string_view fmt, std::span<const FormatArg> args) {
    auto next = args.begin();
    size_t i = 0;
    while (i < fmt.size()) {
        size_t pct = fmt.find('%', i);
        if (pct == std::string_view::npos) {
            out.append(fmt.substr(i));
            return;
        }
        out.append(fmt.substr(i, pct - i));
        i = pct + 1;
        if (i < fmt.size() && fmt[i] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        // "%s" takes the argument as text, a bare "%" as an integer; both
        // write the argument the same way, so only the mark's length differs.
        if (i < fmt.size() && fmt[i] == 's') ++i;
        if (next == args.end()) return;
        (next++)->append_to(out);
    }
}

std::string util_format(std::string_view fmt, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(fmt.size() + 32);
    util_format_append(out, fmt, args);
    return out;
}

}  // namespace vp

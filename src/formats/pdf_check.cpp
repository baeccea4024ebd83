#include "formats/pdf_check.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace vp {

namespace {

bool is_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }

void skip_spaces(std::string_view text, size_t& pos) {
    while (pos < text.size() && is_space(text[pos])) ++pos;
}

// The decimal number (no sign, at most 18 digits) at pos, which moves past
// it; nothing when no digit stands there.
std::optional<uint64_t> read_number(std::string_view text, size_t& pos) {
    const size_t start = pos;
    uint64_t value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 18)
        value = value * 10 + uint64_t(text[pos++] - '0');
    if (pos == start) return std::nullopt;
    return value;
}

// The number and generation of the object that begins at offset
// ("12 0 obj"); nothing when no object begins there.
std::optional<std::pair<uint64_t, uint64_t>> object_at(std::string_view pdf, uint64_t offset) {
    if (offset >= pdf.size()) return std::nullopt;
    size_t pos = size_t(offset);
    const std::optional<uint64_t> number = read_number(pdf, pos);
    if (!number || pos >= pdf.size() || !is_space(pdf[pos])) return std::nullopt;
    skip_spaces(pdf, pos);
    const std::optional<uint64_t> generation = read_number(pdf, pos);
    if (!generation || pos >= pdf.size() || !is_space(pdf[pos])) return std::nullopt;
    skip_spaces(pdf, pos);
    if (!pdf.substr(pos).starts_with("obj")) return std::nullopt;
    return std::pair{*number, *generation};
}

// Whether the cross-reference table that begins at table ("xref") lists
// objects that stand where it says, before the table, up to its
// "trailer". Each entry is twenty bytes: "oooooooooo ggggg n" and its line
// end.
bool table_whole(std::string_view pdf, size_t table) {
    constexpr size_t entry_size = 20;
    size_t pos = table + 4;
    if (pos >= pdf.size() || !is_space(pdf[pos])) return false;
    for (;;) {
        skip_spaces(pdf, pos);
        if (pdf.substr(pos).starts_with("trailer")) return true;
        // A subsection: its first object number and its count of entries.
        const std::optional<uint64_t> first = read_number(pdf, pos);
        if (!first || pos >= pdf.size() || pdf[pos] != ' ') return false;
        ++pos;
        const std::optional<uint64_t> count = read_number(pdf, pos);
        if (!count) return false;
        while (pos < pdf.size() && pdf[pos] == ' ') ++pos;
        if (pos < pdf.size() && pdf[pos] == '\r') ++pos;
        if (pos < pdf.size() && pdf[pos] == '\n') ++pos;
        if (pos > pdf.size() || *count > (pdf.size() - pos) / entry_size) return false;
        for (uint64_t i = 0; i < *count; ++i, pos += entry_size) {
            const std::string_view entry = pdf.substr(pos, entry_size);
            size_t at = 0;
            const std::optional<uint64_t> offset = read_number(entry, at);
            if (!offset || at != 10 || entry[10] != ' ') return false;
            at = 11;
            const std::optional<uint64_t> generation = read_number(entry, at);
            if (!generation || at != 16 || entry[16] != ' ') return false;
            if (entry[17] == 'f') continue;
            if (entry[17] != 'n' || *offset >= table) return false;
            if (object_at(pdf, *offset) != std::pair{*first + i, *generation}) return false;
        }
    }
}

}  // namespace

bool pdf_is_whole(std::string_view pdf) {
    constexpr std::string_view eof = "%%EOF";
    constexpr std::string_view startxref = "startxref";
    if (!pdf.starts_with("%PDF-")) return false;
    size_t end = pdf.size();
    while (end > 0 && is_space(pdf[end - 1])) --end;
    if (!pdf.substr(0, end).ends_with(eof)) return false;
    const size_t mark = pdf.rfind(startxref, end - eof.size());
    if (mark == std::string_view::npos) return false;
    size_t pos = mark + startxref.size();
    skip_spaces(pdf, pos);
    const std::optional<uint64_t> table = read_number(pdf, pos);
    skip_spaces(pdf, pos);
    if (!table || pos != end - eof.size() || *table >= mark) return false;
    if (pdf.substr(size_t(*table)).starts_with("xref")) return table_whole(pdf, size_t(*table));
    return object_at(pdf, *table).has_value();
}

}  // namespace vp

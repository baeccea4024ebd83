/*
 * Splits stored text into plain runs and fields, joins runs again, and converts between stored
 * positions, screen positions and fields at the caret. hyper_parse reads arbitrary bytes into
 * runs; tw_strip_hyperfields builds on it, hyper_stored goes the other way, and HyperPositions
 * lays such runs end to end to map positions. The caret functions use no runs: they search the
 * stored text for markers, with positions from 1 and 0 for nothing found, so a position is reduced
 * by one before it indexes the text.
 */
#include "textwin/hypertext.h"

#include <QDateTime>

#include <algorithm>

namespace vp {

namespace {

// What the window shows for a byte of visible text: control characters
// other than tab and line feed have no picture and become blanks.
char shown_byte(char c, bool& repaired) {
    // Compared as unsigned, since a signed char of 0xE9 is negative and would count as a control
    // character below 32.
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 && c != '\t' && c != '\n') {
        repaired = true;
        return ' ';
    }
    return c;
}

bool is_marker(char c) { return c == field_open || c == field_separator || c == field_close; }

}  // namespace

bool hyper_is_valid(std::string_view s) {
    // The state decides which marker may come next. Other control characters pass, so a text that
    // is valid here can still come back from hyper_parse as repaired.
    enum { outside, visible, hidden } state = outside;
    for (char c : s) {
        switch (c) {
        case field_open:
            if (state != outside) return false;
            state = visible;
            break;
        case field_separator:
            if (state != visible) return false;
            state = hidden;
            break;
        case field_close:
            if (state != hidden) return false;
            state = outside;
            break;
        case '\n':
            if (state != outside) return false;
            break;
        default: break;
        }
    }
    return state == outside;
}

HyperText hyper_parse(std::string_view s) {
    HyperText out;
    std::string plain;
    // Plain bytes gather until a whole field or the end of the text, so neighbouring plain text
    // makes one run and no plain run is empty.
    auto flush = [&] {
        if (plain.empty()) return;
        out.runs.push_back(HyperRun{std::move(plain), false, {}});
        // A moved-from string has an unspecified value, so it is emptied before it is filled
        // again.
        plain.clear();
    };
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const char c = s[i];
        if (c == field_open) {
            // A whole field: a separator, then a closing marker, with no
            // other marker and no line feed before either.
            size_t sep = std::string_view::npos, close = std::string_view::npos;
            for (size_t j = i + 1; j < n; ++j) {
                if (s[j] == field_separator) {
                    sep = j;
                    break;
                }
                if (s[j] == '\n' || is_marker(s[j])) break;
            }
            if (sep != std::string_view::npos)
                for (size_t j = sep + 1; j < n; ++j) {
                    if (s[j] == field_close) {
                        close = j;
                        break;
                    }
                    if (s[j] == '\n' || is_marker(s[j])) break;
                }
            // If the field is not whole, i has not moved: only the opening marker becomes a blank
            // and the bytes after it are read again, so a second opening marker can still start a
            // field. The bytes 11 a 11 b 14 c 15 give the plain run " a" and a field showing "b".
            if (close != std::string_view::npos) {
                flush();
                HyperRun r;
                r.field = true;
                for (size_t k = i + 1; k < sep; ++k) r.visible += shown_byte(s[k], out.repaired);
                // The hidden text is never shown: its bytes stay as they are.
                r.hidden.assign(s.substr(sep + 1, close - sep - 1));
                out.runs.push_back(std::move(r));
                i = close + 1;
                continue;
            }
        }
        if (is_marker(c)) {
            out.repaired = true;
            plain += ' ';
        } else {
            plain += shown_byte(c, out.repaired);
        }
        ++i;
    }
    flush();
    return out;
}

// Gives back the bytes hyper_parse read when it repaired nothing. The texts are copied as they
// are, so a marker inside one would make the result parse into other runs.
std::string hyper_stored(const std::vector<HyperRun>& runs) {
    size_t length = 0;
    for (const HyperRun& r : runs) length += size_t(r.stored_length());
    std::string out;
    out.reserve(length);
    for (const HyperRun& r : runs) {
        if (!r.field) {
            out += r.visible;
            continue;
        }
        out += field_open;
        out += r.visible;
        out += field_separator;
        out += r.hidden;
        out += field_close;
    }
    return out;
}

size_t hyper_cut(std::string_view s, size_t from, size_t want, bool utf8) {
    const size_t n = s.size();
    // At least one byte beyond from, so a loop over the pieces moves on even when want is not past
    // from.
    size_t c = std::max(want, from + 1);
    if (c >= n) return n;
    // Outside any field when the last line feed or marker before c is a
    // line feed or a closing marker, or when there is none since from.
    const auto breaks = [](char ch) { return ch == '\n' || is_marker(ch); };
    // With the bytes ab 11 cd 14 ef 15 gh and want 4, this search stops behind the opening marker
    // at index 2. The loop below then walks on through the closing marker at index 8, and the cut
    // is 9.
    size_t m = c;
    while (m > from && !breaks(s[m - 1])) --m;
    bool outside = m == from || s[m - 1] == '\n' || s[m - 1] == field_close;
    // A line feed or an opening marker ends whatever may be open before it;
    // a closing marker ends a field at its own byte.
    while (c < n && !outside && s[c] != '\n' && s[c] != field_open) {
        outside = s[c] == field_close;
        ++c;
    }
    // The continuation bytes of a character are never markers.
    while (utf8 && c < n && (static_cast<unsigned char>(s[c]) & 0xC0) == 0x80) ++c;
    return c;
}

// A marker outside a whole field comes out as a blank. A field without visible text adds nothing
// here, although it takes one place on the screen.
std::string tw_strip_hyperfields(std::string_view stored) {
    std::string out;
    for (const HyperRun& r : hyper_parse(stored).runs) out += r.visible;
    return out;
}

// ---- positions

namespace {

// The UTF-16 units a UTF-8 byte adds: a lead byte of four bytes two, a
// continuation byte none.
int32_t utf16_units(unsigned char b) {
    if (b >= 0x80 && b < 0xC0) return 0;
    return b >= 0xF0 ? 2 : 1;
}

}  // namespace

int32_t HyperPositions::units(const Place& p, int32_t n) const {
    if (!utf8_) return n;
    int32_t u = 0;
    for (int32_t i = 0; i < n && i < int32_t(p.visible.size()); ++i) u += utf16_units(static_cast<unsigned char>(p.visible[size_t(i)]));
    return u;
}

// A lead byte is refused once its units would pass n, while continuation bytes add nothing and are
// taken, so the result falls between characters. The bytes C3 A9 78 with n = 1 give 2; a four-byte
// character with n = 1, the middle of its pair, gives 0.
int32_t HyperPositions::bytes(const Place& p, int32_t n) const {
    if (!utf8_) return n;
    int32_t u = 0, i = 0;
    const int32_t size = int32_t(p.visible.size());
    while (i < size) {
        const int32_t add = utf16_units(static_cast<unsigned char>(p.visible[size_t(i)]));
        if (add > 0 && u + add > n) break;
        u += add;
        ++i;
    }
    return i;
}

// Both counters only grow, so places_ is ordered by shown and by stored alike, which the binary
// searches of the two lookups need.
HyperPositions::HyperPositions(const std::vector<HyperRun>& runs, bool utf8) : utf8_(utf8) {
    places_.reserve(runs.size());
    int32_t shown = 1, stored = 1;
    for (const HyperRun& r : runs) {
        Place pl;
        pl.shown = shown;
        pl.stored = stored;
        if (utf8_) pl.visible = r.visible;
        pl.shown_len = r.field && r.visible.empty() ? 1 : units(pl, int32_t(r.visible.size()));
        pl.visible_len = int32_t(r.visible.size());
        pl.stored_len = r.stored_length();
        pl.field = r.field;
        if (pl.shown_len == 0 && pl.stored_len == 0) continue;
        places_.push_back(pl);
        shown += pl.shown_len;
        stored += pl.stored_len;
    }
    // The counters stand one past the last position.
    shown_length_ = shown - 1;
    stored_length_ = stored - 1;
}

// For the runs "ab", a field "cd" hiding "ef", and "gh", the field starts at 3 in both counts.
// Screen position 4 has o = 1 and gives 3 + 1 + 1 = 5, the byte of "d".
int32_t HyperPositions::stored_of_shown(int32_t d) const {
    if (d < 1) d = 1;
    if (d > shown_length_) return stored_length_ + 1;
    // Here d is at least 1 and there is a place, the first of which starts at 1, so the search
    // cannot return begin() and it - 1 is valid.
    auto it = std::upper_bound(places_.begin(), places_.end(), d, [](int32_t v, const Place& p) { return v < p.shown; });
    const Place& p = *(it - 1);
    const int32_t o = d - p.shown;
    if (!p.field) return p.stored + bytes(p, o);
    return o == 0 ? p.stored : p.stored + 1 + bytes(p, o);
}

// With the same runs, stored 5 has o = 2 and gives 3 + 1 = 4. Stored 6 to 9, the separator up to
// the closing marker, give 5, where "gh" starts.
int32_t HyperPositions::shown_of_stored(int32_t s) const {
    if (s < 1) s = 1;
    if (s > stored_length_) return shown_length_ + 1;
    auto it = std::upper_bound(places_.begin(), places_.end(), s, [](int32_t v, const Place& p) { return v < p.stored; });
    const Place& p = *(it - 1);
    const int32_t o = s - p.stored;
    if (!p.field) return p.shown + units(p, o);
    if (o == 0) return p.shown;
    // Offset 0 is the opening marker, so o - 1 visible bytes stand before the one at offset o.
    if (o <= p.visible_len) return p.shown + units(p, o - 1);
    return p.shown + p.shown_len;
}

// ---- fields at the caret

int32_t tw_find_char_forward(std::string_view text, int32_t pos, char ch) {
    if (pos < 0) pos = 0;
    if (size_t(pos) >= text.size()) return 0;
    // The zero-based index pos is position pos + 1, so the byte at pos itself is not looked at.
    const size_t at = text.find(ch, size_t(pos));
    return at == std::string_view::npos ? 0 : int32_t(at) + 1;
}

int32_t tw_find_char_back(std::string_view text, int32_t pos, char ch) {
    if (pos < 1) return 0;
    if (size_t(pos) > text.size()) pos = int32_t(text.size());
    for (int32_t p = pos; p >= 1; --p)
        if (text[size_t(p - 1)] == ch) return p;
    return 0;
}

// Finds the next separator, then checks that it belongs to the caret's field: the loop rejects an
// opening marker or line feed on the way, and the last comparison wants the nearest marker before
// the caret to open a field, not close one. In ab 11 cd 14 ef 15 gh, caret 5 gives 5, and caret 3,
// on the opening marker, gives 0.
int32_t tw_field_last_pos(std::string_view text, int32_t caret) {
    const int32_t sep = tw_find_char_forward(text, caret, field_separator);
    if (sep == 0 || caret < 1) return 0;
    const int32_t before = sep - 1;
    for (int32_t p = caret; p <= before - 1; ++p)
        if (text[size_t(p - 1)] == field_open || text[size_t(p - 1)] == '\n') return 0;
    // The caret stands before a visible character other than the first:
    // an opening marker must stand before it on its line.
    return tw_find_char_back(text, caret - 1, field_open) > tw_find_char_back(text, caret - 1, field_close) ? before
                                                                                                              : 0;
}

std::string tw_field_hidden(std::string_view text, int32_t caret) {
    const int32_t last = tw_field_last_pos(text, caret);
    if (last == 0) return {};
    // The separator is at position last + 1; the same number as a zero-based index is the first
    // hidden byte.
    const int32_t close = tw_find_char_forward(text, last + 1, field_close);
    const size_t from = size_t(last + 1);  // just after the separator
    if (close == 0) return std::string(text.substr(from));
    return std::string(text.substr(from, size_t(close - 1) - from));
}

FieldVisible tw_field_visible(std::string_view text, int32_t caret) {
    FieldVisible out;
    const int32_t next = tw_find_char_back(text, caret, field_open) + 1;
    const int32_t last = tw_field_last_pos(text, caret);
    // Set even when the caret is in no field: it is then the nearest opening marker at or before
    // the caret, or 0. The visible text stays empty in that case, because last is 0 and next at
    // least 1.
    out.start = next - 1;
    if (last >= next) out.visible.assign(text.substr(size_t(next - 1), size_t(last - next + 1)));
    return out;
}

// ---- text commands

std::string tw_expand_date(const std::string& text, const LocalTime& t) {
    // The seventh of March 2024 at 9:05:00 gives "2024-3-7", or "2024-3-7  9:5:0" with the time.
    // The comparisons are exact, so "date" comes back unchanged.
    const std::string date = std::to_string(t.year) + "-" + std::to_string(t.month) + "-" + std::to_string(t.day);
    if (text == "DATE") return date;
    if (text == "DATE/TIME")
        return date + "  " + std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" + std::to_string(t.second);
    return text;
}

LocalTime tw_local_now() {
    // One reading of the clock serves both parts, so the date and the time cannot fall on
    // different sides of midnight.
    const QDateTime now = QDateTime::currentDateTime();
    return LocalTime{now.date().year(), now.date().month(), now.date().day(),
                     now.time().hour(), now.time().minute(), now.time().second()};
}

std::string tw_join_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        out += l;
        out += '\n';
    }
    return out;
}

}  // namespace vp

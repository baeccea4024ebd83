// Hypertext fields inside a text, and the positions in it.
//
// A field is stored inside the text itself: the opening marker (byte 11),
// the visible text, the separator (byte 14), the hidden text and the closing
// marker (byte 15). Fields never nest and never span lines. A text window
// shows only the visible texts; the markers and hidden texts take no room on
// the screen. Positions in the stored text count every byte (markers and
// hidden texts included, a line break as one byte) from 1; positions on the
// screen count the characters shown, from 1. HyperPositions is the one
// mapping between the two.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

inline constexpr char field_open = 11;
inline constexpr char field_separator = 14;
inline constexpr char field_close = 15;

// A piece of text: plain text, or one field.
struct HyperRun {
    std::string visible;
    bool field = false;
    std::string hidden;

    // A field without visible text (only a loaded text can hold one) is
    // shown as one empty-looking character, so that it keeps a place.
    int32_t shown_length() const { return field && visible.empty() ? 1 : int32_t(visible.size()); }
    int32_t stored_length() const { return field ? int32_t(visible.size() + hidden.size() + 3) : int32_t(visible.size()); }
    friend bool operator==(const HyperRun&, const HyperRun&) = default;
};

struct HyperText {
    std::vector<HyperRun> runs;
    // Some bytes could not be kept: control characters other than tab and
    // line feed, and markers that form no whole field, became blanks.
    bool repaired = false;
};

// Whether every marker of the text stands in a whole field: an opening
// marker only outside a field, a separator only after it, a closing marker
// only after the separator, no line feed inside, no field left open.
bool hyper_is_valid(std::string_view stored);

// The text as runs. Never fails: markers that form no whole field and other
// control characters than tab and line feed become blanks; every other byte
// is kept.
HyperText hyper_parse(std::string_view stored);

// The stored form of the runs.
std::string hyper_stored(const std::vector<HyperRun>& runs);

// Where a long text is cut so that hyper_parse reads its pieces as it reads
// the whole, for a text that goes into a window piece by piece: the first
// place at or after `want` where no field can begin before it and end after
// it (behind a line feed or a closing marker, before a line feed or an
// opening marker, or in plain text), never before from + 1 and never inside
// a UTF-8 character; the end of the text when there is none. `from` is such
// a place itself (0 at the start).
size_t hyper_cut(std::string_view stored, size_t from, size_t want, bool utf8);

// The text with every field replaced by its visible text.
std::string tw_strip_hyperfields(std::string_view stored);

// The mapping between stored positions and screen positions of one text.
// With utf8 the stored bytes are UTF-8 and a screen position counts the
// UTF-16 units Qt counts (a character beyond 16 bits takes two); else each
// stored byte is one character.
class HyperPositions {
public:
    explicit HyperPositions(const std::vector<HyperRun>& runs, bool utf8 = false);

    int32_t shown_length() const { return shown_length_; }
    int32_t stored_length() const { return stored_length_; }
    // The stored position of the caret standing before screen position
    // `shown` (1 .. shown_length + 1): the position of the first stored
    // byte after it that is shown or an opening marker, so a caret before a
    // field's first visible character stands at the field's opening marker.
    int32_t stored_of_shown(int32_t shown) const;
    // The screen position of stored position `stored` (1 .. stored_length
    // + 1): an opening marker is before the field's first visible
    // character; the separator, the hidden text and the closing marker are
    // after its last one.
    int32_t shown_of_stored(int32_t stored) const;

private:
    struct Place {
        int32_t shown = 1;   // screen position of the run's first character
        int32_t stored = 1;  // stored position of the run's first byte
        int32_t shown_len = 0;
        int32_t visible_len = 0;
        int32_t stored_len = 0;
        bool field = false;
        std::string visible;  // kept for UTF-8 text only
    };
    // The screen length of the first n bytes of the place's visible text,
    // and the number of its bytes that make the first n screen positions.
    int32_t units(const Place& p, int32_t n) const;
    int32_t bytes(const Place& p, int32_t n) const;
    bool utf8_ = false;
    std::vector<Place> places_;
    int32_t shown_length_ = 0;
    int32_t stored_length_ = 0;
};

// ---- fields at the caret, on the stored text T and caret position C

// The position of the first byte `ch` after position pos, or 0.
int32_t tw_find_char_forward(std::string_view text, int32_t pos, char ch);
// The position of the nearest byte `ch` at or before pos, or 0.
int32_t tw_find_char_back(std::string_view text, int32_t pos, char ch);
// The position of the last visible character of the field the caret stands
// in, between two of its visible characters; 0 when it stands in none.
int32_t tw_field_last_pos(std::string_view text, int32_t caret);
// The hidden text of the field at the caret; empty when there is none.
std::string tw_field_hidden(std::string_view text, int32_t caret);
// The visible text of the field at the caret and the position of its
// opening marker.
struct FieldVisible {
    std::string visible;
    int32_t start = 0;
};
FieldVisible tw_field_visible(std::string_view text, int32_t caret);

// ---- text commands

// "DATE": year-month-day; "DATE/TIME": that, two blanks and hour:minute:
// second, every number without leading zeros. Any other text unchanged.
struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
std::string tw_expand_date(const std::string& text, const LocalTime& now);
LocalTime tw_local_now();

// Each line followed by a line feed, in order (the sorted block of Sort).
std::string tw_join_lines(const std::vector<std::string>& lines);

}  // namespace vp

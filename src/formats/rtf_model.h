// The rich text between the RTF reader and writer and Qt's text document:
// paragraphs of runs, each with the formats RTF and the document share.
// The reader parses bytes into it and the writer serializes it; the
// document side builds a QTextDocument from it and extracts it again. Each
// pair is exact on the values held here, so writing what was read gives the
// same bytes.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "formats/rtf_text.h"

namespace vp::rtf {

// Limits of the reader.
inline constexpr int max_depth = 200;           // nested groups kept; deeper braces only counted
inline constexpr int max_table = 4096;          // entries of the font and of the colour table
inline constexpr int max_tabs = 32;             // tab stops of a paragraph
inline constexpr int max_indent = 31680;        // twips (22 inches), either sign
inline constexpr int max_half_points = 3276;    // 1638 points
inline constexpr int max_text = 0x8FFFFF;       // characters of a rich text
inline constexpr int max_paragraphs = 1 << 18;  // paragraphs of a rich text
inline constexpr int max_runs = 1 << 19;        // runs of one format; later text joins the last run
// Changes of format: Qt lays out a word (text between blanks, tabs and line
// breaks, where it may break a line) in time that grows with the square of
// the word's changes of format (64,000 in one word took 14 s, 1,000 take
// 25 ms), while changes between words cost about what their characters
// cost. Past the changes a word or a paragraph keeps, later text joins the
// last run: so a foreign file cannot freeze the window, while text that
// changes its format word by word (as the program writes it) is read whole.
inline constexpr int max_word_runs = 1000;        // changes of format within one word
inline constexpr int max_paragraph_runs = 20000;  // runs of one paragraph
inline constexpr int default_half_points = 24;  // 12 points when no \fs is given
inline constexpr int default_tab_twips = 720;   // when no \deftab is given

// A colour as 0xAARRGGBB, opaque, as Qt's colour values hold it.
using Rgb = std::uint32_t;
constexpr Rgb rgb(int red, int green, int blue) {
    return 0xFF000000u | ((unsigned(red) & 0xFFu) << 16) | ((unsigned(green) & 0xFFu) << 8) | (unsigned(blue) & 0xFFu);
}
constexpr int rgb_red(Rgb c) { return int((c >> 16) & 0xFFu); }
constexpr int rgb_green(Rgb c) { return int((c >> 8) & 0xFFu); }
constexpr int rgb_blue(Rgb c) { return int(c & 0xFFu); }

enum class VAlign { normal, super, sub };

struct CharProps {
    QString font;  // family name; empty: the document's default font
    int half_points = default_half_points;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    VAlign valign = VAlign::normal;
    std::optional<Rgb> colour;      // none: automatic
    std::optional<Rgb> background;  // none: no highlight
    bool operator==(const CharProps&) const = default;
};

enum class Align { left, centre, right, justify };
enum class TabKind { left, centre, right, decimal };

struct Tab {
    int twips = 0;
    TabKind kind = TabKind::left;
    bool operator==(const Tab&) const = default;
};

enum class ListKind { none, bullet, decimal, lower_alpha, upper_alpha, lower_roman, upper_roman };

struct ParaProps {
    int left = 0;   // \li, twips: the indent of every line
    int right = 0;  // \ri
    int first = 0;  // \fi: the first line's indent relative to left
    Align align = Align::left;
    std::vector<Tab> tabs;
    ListKind list = ListKind::none;
    QString before;  // text before a list number (pntxtb of a numbered list)
    QString after;   // text after a list number (pntxta)
    int start = 1;   // the number of a numbered list's first paragraph (pnstart)
    int number = 0;  // the paragraph's number as its marker text shows it; 0: not given
    bool operator==(const ParaProps&) const = default;
};

// Whether two paragraphs belong to one list: the same kind, the same texts
// around the number.
inline bool same_list(const ParaProps& a, const ParaProps& b) {
    return a.list == b.list && a.before == b.before && a.after == b.after;
}

struct Run {
    CharProps props;
    QString text;  // may hold tabs and line separators (U+2028)
    bool operator==(const Run&) const = default;
};

struct Paragraph {
    ParaProps para;
    CharProps mark;  // the format of the paragraph mark (an empty line's height)
    std::vector<Run> runs;
    bool operator==(const Paragraph&) const = default;
};

using Cut = RtfCut;

struct Text {
    std::vector<Paragraph> paragraphs;  // at least one
    int default_tab = default_tab_twips;  // distance of the tab stops a paragraph does not set
    Cut cut = Cut::none;  // the reader's limit that left part of the bytes unread
    bool operator==(const Text&) const = default;
};

// The numbering of list paragraphs, as the reader's document and the
// writer both count it: a paragraph indented further than the list before
// it opens a list of its own (a level below); one indented less goes back
// to the list of its level, which continues its numbering. A paragraph that
// is no list item interrupts the lists: after it a list paragraph continues
// the list of its level only when its marker shows that list's next number.
class ListLevels {
public:
    struct Place {
        int number = 0;        // the paragraph's number in its list
        size_t level = 0;      // 1-based: how many lists are open, its own the innermost
        bool new_list = false; // whether the paragraph begins its list
        int start = 0;         // the first number of its list, which it may continue
    };
    Place next(const ParaProps& p);
    void interrupt() { interrupted_ = !open_.empty(); }
    void reset() {
        open_.clear();
        interrupted_ = false;
    }

private:
    struct Open {
        ParaProps props;
        int number;
    };
    std::vector<Open> open_;
    bool interrupted_ = false;
};

// The number n as a list of the kind shows it: "12", "l", "XII".
QString list_number(ListKind kind, int n);

// Reader: bytes to text (RTF, or plain text when the bytes are no RTF).
Text parse(std::string_view bytes);
// Writer.
std::string serialize(const Text& text);
// The plain text of a paragraph list, paragraphs separated by line feeds.
QString plain(const Text& text);

// Text as the program holds it (Windows-1252 bytes): paragraph and line
// separators become line feeds, the characters a run does not keep are
// dropped.
std::string program_text(QString s);
// The same text with every character it holds.
QString unicode_program_text(QString s);

// Whether Qt may break a line after ch: a blank, tab or line break (not
// the spaces that glue words together). Such a character ends a word for
// the limit of max_word_runs.
bool breaks_word(char16_t ch);
// Whether ch is kept in a run's text: the reader and the document side drop
// the others (control characters, paragraph and object marks).
bool keeps_char(char16_t ch);
// A font name or list number text as RTF can hold it: the characters a
// run keeps except tabs and line breaks, without blanks at either end.
QString clean_name(const QString& name);

}  // namespace vp::rtf

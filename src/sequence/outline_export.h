// The outline text export: a document saved under a name holding ".txt" is
// written as a Windows text file (CR LF line ends), in Windows-1252 or, when
// its rich texts hold characters that code page lacks, in UTF-8 (the text
// window then opens it as UTF-8), with the document title,
// a table of contents (one line per sequenced object: indent, outline
// number, label), a separator line of 43 equals signs, the outline with
// every object's text, and a footer naming the document file and the moment
// of the export. The file is written whole and atomically, the earlier file
// of that name kept as its ".BAK" copy, and then opens in a text window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vp {

struct SequenceContext;

// One numbered object of the outline: its id, its indent (four blanks per
// outline depth), its outline number in the document's format and its ID
// text, in the order of the numbers.
struct OutlineEntry {
    uint16_t id = 0;
    std::string indent;
    std::string number;
    std::string label;
};
// Builds the sequence and numbers its objects; an entry whose object is
// gone gives nothing. Nothing when the sequence has no numbered entry or
// cannot be built. With build false the sequence is read as it stands: a
// caller that has just built it (and so has asked for a missing start
// object already) does not build it, and ask, a second time.
std::optional<std::vector<OutlineEntry>> export_outline_entries(SequenceContext& p, bool build = true);

// The outline text of the sequence (modes 1..3: with texts, contents,
// labels), or with mode 4 the ID texts of the objects outside the sequence,
// in UTF-8 with every character of the objects' rich texts. Nothing in
// modes 1..3 when the sequence has no entry or cannot be built. Build as
// above.
std::optional<std::string> export_write_outline(SequenceContext& p, int32_t mode, bool build = true);
// Builds the sequence, then one object line per sequence entry in table
// order (the highest number first).
std::vector<std::string> seq_each_object_in_order(SequenceContext& p);

// The layout of one object in the outline: mode 1 the heading line
// "<indent><number> [<label>]" followed by the text without its trailing
// line feeds and one empty line (a single line feed for an empty text);
// mode 2 "<indent><number> <label>"; mode 3 the label alone. Every other
// mode gives "".
std::string export_outline_line(int32_t mode, const std::string& indent, const std::string& number,
                                 const std::string& label, const std::string& text);

// The text of the export with the footer's stamp given. Its parts are
// missing from the first one that cannot be made: without a sequence the
// text holds the two title lines alone, without a current document no
// footer; complete tells whether it is whole.
struct OutlineDocument {
    std::string text;  // UTF-8, line feeds, not yet CR LF
    bool complete = false;
};
OutlineDocument export_outline_document(SequenceContext& p, const std::string& stamp);

// What an outline leaves out: the objects of the document that have no
// sequence entry, by why, and the levels the document's objects stand on.
// The sequence (and its temporary links) are read as they stand.
struct OutlineLeftOut {
    std::vector<int32_t> levels;  // ascending
    int32_t objects = 0;          // every object of the document
    int32_t marked = 0;           // marked "No Print/Seq"
    int32_t filtered = 0;         // outside the colour or level of the Sequence Settings
    int32_t unreached = 0;        // linked to nothing, no other object of its level within the Min. Distance
    // Linked to nothing, within the Min. Distance only of objects that have
    // a link coming in (which take no temporary link) ...
    int32_t near_linked_into = 0;
    // ... or of those and the Starting object, which takes none either.
    int32_t near_start = 0;
    int32_t looped = 0;           // in a loop of links that no chain leads into
    int32_t dashed = 0;           // linked from the outline only by Dash links
    // Linked only from objects the outline leaves out, a loop that a chain
    // from such an object leads into among them.
    int32_t behind = 0;
    int32_t total() const {
        return marked + filtered + unreached + near_linked_into + near_start + looped + dashed + behind;
    }
};
OutlineLeftOut export_left_out(SequenceContext& p);
// The line that says so, or "" when nothing is left out.
std::string export_left_out_text(const OutlineLeftOut& left);
// Tells the user in the status window's messages what the export of the
// sequence as it stands left out, if anything.
void export_tell_left_out(SequenceContext& p);

// Writes the export to the file name and opens it in a text window; false
// when the text is not whole (the file then holds what could be made and no
// window opens) or the file cannot be written ("Saving %s").
bool export_outline_file(SequenceContext& p, const std::string& name);

}  // namespace vp

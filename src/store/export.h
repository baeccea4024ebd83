// Entry points of the text exports and the sequence builder that live with
// the store: the outline text of the sequence, the last-modified line of
// the outline export, the content of one object for the rich-text export,
// the listing of the sequence, and the cluster-parent test of the ordering
// by position. They change no document record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "store/document.h"

namespace vp {

struct StoreContext;

// "Last modified: 2024-05-07  14:03:05" for the date and time given.
std::string export_last_modified_text(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                      int32_t second);
// The same for the current local date and time.
std::string export_last_modified_text();

// One object's content as the rich-text export pastes it into its window.
// The transfer stays inside the program: the user's clipboard is not
// touched.
struct ExportTransfer {
    bool rich = false;    // content is rich text (RTF) rather than plain text
    std::string content;  // Windows-1252 bytes
};
// For action 42 (rich text) the whole rich text of object id with its
// formatting, text not looked at; nothing when that rich text cannot be
// read. For any other action the text as plain text, id not looked at.
std::optional<ExportTransfer> export_rich_text_object(StoreContext& p, int32_t action, uint16_t id,
                                                      const std::string& text);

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
// cannot be built.
std::optional<std::vector<OutlineEntry>> export_outline_entries(StoreContext& p);

// The outline text of the sequence (modes 1..3: with texts, contents,
// labels), or with mode 4 the ID texts of the objects outside the sequence.
// Nothing in modes 1..3 when the sequence has no entry or cannot be built.
std::optional<std::string> export_write_outline(StoreContext& p, int32_t mode);
// Builds the sequence, then one object line per sequence entry in table
// order (the highest number first).
std::vector<std::string> seq_each_object_in_order(StoreContext& p);

// Whether a link into object id starts at an object with a cluster code
// other than 0.
bool seq_has_cluster_parent(const Document& d, uint16_t id);
// Every object for which seq_has_cluster_parent holds, from one pass over
// the links (for the walks over every object of a large document).
std::unordered_set<uint16_t> seq_cluster_children(const Document& d);

}  // namespace vp

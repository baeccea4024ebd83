// Entry points of the text exports that live with the store: the
// last-modified line of the outline export, the content of one object for
// the rich-text export, and the cluster-parent test of the ordering by
// position. They change no document record. (The outline of the sequence
// is the sequence's own, sequence/outline_export.h.)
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

// Whether a link into object id starts at an object with a cluster code
// other than 0.
bool seq_has_cluster_parent(const Document& d, uint16_t id);
// Every object for which seq_has_cluster_parent holds, from one pass over
// the links (for the walks over every object of a large document).
std::unordered_set<uint16_t> seq_cluster_children(const Document& d);

}  // namespace vp

// The current document: the name of the file the open document belongs to,
// and its sequence number for this run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vp {

struct StoreContext;

// currentvrn_: the current document and its sequence number for this run.
struct CurrentDocRec {
    int32_t seq = 0;
    std::string name;
    friend bool operator==(const CurrentDocRec&, const CurrentDocRec&) = default;
};

struct CurrentDocument {
    std::string name;  // the full file name
    std::string dir;   // its directory, ending with '/'
};
// Nothing when no document is current.
std::optional<CurrentDocument> file_current_document(const StoreContext& p);
// Makes name the current document with sequence number seq.
void file_make_current(StoreContext& p, int32_t seq, std::string name);

}  // namespace vp

// Paste: brings what the clipboard holds into the diagram. Three kinds of
// contents are tried in a fixed order:
//   1. plain text becomes a pending object creation, carried out at the next
//      click in the view (create_obj_later_);
//   2. document items in the private format (store/clipboard.h) are added to
//      the current level with new ids, moved on where their place is taken,
//      marked, and recorded as one undo step named "Paste";
//   3. a picture (a bitmap, or a Windows metafile) is written to a numbered
//      picture file beside the document and becomes a picture object.
// Items staged by an earlier Paste of private data are pasted again when the
// clipboard holds none of the three.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "formats/command_ids.h"
#include "store/records.h"

class QImage;

namespace vp {

struct StoreContext;

// The picture object a picture paste adds.
inline constexpr int32_t action_no_action = 12;
inline constexpr int32_t picture_object_size = 15;
// The distance by which a pasted item moves on from a taken place.
inline constexpr int32_t paste_step = 30;
// The Group command, run on pasted shapes that came with a group frame.

// Paste (edit code 3). False when a picture is on the clipboard while the
// current document has no ".vrn" name, when the picture cannot be written,
// and when the private data on the clipboard is damaged; nothing is pasted
// then.
bool doc_paste(StoreContext& p);

// Appends clipbd_(record) for each element, in list order.
void doc_store_clipboard_list(StoreContext& p, const std::vector<DocRecord>& records);
// The free places of one paste on one level. A place is taken by an item of
// the level at exactly that place (an object or a point at (x, y), a shape
// with exactly that rectangle); the search from a taken place steps on by
// +30 in x (left and right) and -30 in y (top and bottom) until it finds a
// free one, which the paste then takes.
//
// The places taken are kept in a hash set, and each search remembers for
// every place it walked past the free place it found: a later search that
// meets a walked place jumps there, since places only fill up during a
// paste. A stack of n items at one place thus costs about n steps in all,
// not n * n / 2 (and no scan of the document per step).
struct PastePlace {
    int32_t left = 0, top = 0, right = 0, bottom = 0;  // (x, y, x, y) for an object or a point
    friend bool operator==(const PastePlace&, const PastePlace&) = default;
};
class PastePlaces {
public:
    // Marks the place taken.
    void take(const PastePlace& place);
    // The first free place from place on, now taken.
    PastePlace claim(PastePlace place);

private:
    struct Hash {
        size_t operator()(const PastePlace& p) const noexcept;
    };
    std::unordered_set<PastePlace, Hash> taken_;
    std::unordered_map<PastePlace, PastePlace, Hash> skip_;
};
// The places taken on the level that a search from a staged item of the
// kind can meet (those on the staged items' diagonals); nothing when none is
// staged.
PastePlaces doc_object_places(const StoreContext& p, int32_t level);
PastePlaces doc_point_places(const StoreContext& p, int32_t level);
PastePlaces doc_shape_places(const StoreContext& p, int32_t level);

// The new id of an object pasted in the running Paste; old_id otherwise.
uint16_t doc_map_pasted_id(const StoreContext& p, uint16_t old_id);
// ".bmp" for a bitmap on the clipboard, else ".wmf" for a usable metafile.
std::optional<std::string> doc_clipboard_picture_kind();
// The two digits of the first number from n upward (at most a hundred tried)
// whose file prefix + digits + ext does not exist.
std::optional<std::string> doc_picture_file_name(const std::string& prefix, int32_t n, const std::string& ext);
// Writes the clipboard's picture of the kind to the file; false for another
// kind, when the clipboard holds no such picture, or when the write fails.
bool doc_save_clipboard_picture(const std::string& ext, const std::string& file_name);

}  // namespace vp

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
#include <vector>

#include "platform/command_ids.h"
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
// A new object id that no object record in clipbd_ carries; 0 when none is
// left.
uint16_t doc_new_ids_for_paste(StoreContext& p);
// The first free place from (x, y) on, in steps of +30, -30: an object (a
// point) of the level at exactly that place makes it taken.
std::pair<int32_t, int32_t> doc_free_object_place(const StoreContext& p, int32_t level, int32_t x, int32_t y);
std::pair<int32_t, int32_t> doc_free_point_place(const StoreContext& p, int32_t level, int32_t x, int32_t y);
// The same for a shape's rectangle: a shape of the level with exactly this
// rectangle makes it taken; each step adds 30 to left and right and
// subtracts 30 from top and bottom.
struct PasteRect {
    int32_t left, top, right, bottom;
};
PasteRect doc_free_shape_place(const StoreContext& p, int32_t level, PasteRect r);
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

// The Object Properties dialog: one object's label, action, level, size,
// text field, shape, cluster layout, position, colour and flags, applied as
// one undo step "Change Object", optionally kept as the defaults of new
// objects. While it is open it checks each shape against the action, keeps
// Browse enabled where a file can be chosen, and opens the icon, picture
// and file choosers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/command_ids.h"
#include "platform/dialogs.h"

class QWidget;

namespace vp {

struct PropertiesContext;

// The messages of the checks.
inline constexpr const char* obj_msg_picture_textwindow = "Picture Object cannot have Textwindow";
inline constexpr const char* obj_msg_picture_richtext = "Picture Object cannot have Richttext window";
inline constexpr const char* obj_msg_ext_both = "Extension used for both Shape and Action";
inline constexpr const char* obj_msg_ext_empty = "Extension cannot be empty";
inline constexpr const char* obj_msg_icon_size = "Cannot load %s (not 766B)";
inline constexpr const char* obj_msg_not_picture = "Cannot load %s (not a picture)";
// The size of the icon files the program accepts.
inline constexpr int64_t obj_icon_file_size = 766;

// A picture file from the Picture Browser over parent, in the folder of
// file with the type type_index (0 "*.bmp", 1 "*.wmf", 2 "*.ico"), or while
// there is no Picture Browser, from the file chooser with the picture
// types; nothing when cancelled.
std::optional<std::string> obj_choose_picture(PropertiesContext& p, QWidget* parent, int32_t type_index,
                                              const std::string& file);

// Opens the dialog over parent for the first marked object and applies it
// on OK. True when OK was pressed and the object was written; false after
// Cancel (every mark removed), Links (Find Links opened, the marks kept), a
// refused apply, or when the object cannot be shown (missing, or a shape or
// cluster code in no table).
bool obj_open_properties(PropertiesContext& p, QWidget* parent);

// What OK does with the dialog's values: checks them, writes the cluster
// code, converts the text field, writes the object as the undo step
// "Change Object", keeps the defaults when asked, re-arranges its cluster,
// unmarks everything and repaints. False, with nothing written but the
// cluster code, when a check refuses or the user declines.
bool obj_apply_properties(PropertiesContext& p, const DialogValues& values);

// The shape-and-action check: a Picture object cannot open a text window
// nor take its argument for an action too. Shows the reason and answers
// false.
bool obj_check_shape_action(int32_t shape, int32_t action);
// Ext may be empty only when neither the shape nor the action takes it.
bool obj_check_ext(const std::string& ext, int32_t shape, int32_t action);

// The open-file filters of an action that names a file: (description,
// pattern) pairs and the initial pattern; nothing for other actions.
struct ObjFileFilter {
    std::vector<std::pair<std::string, std::string>> filters;
    std::string pattern;
};
std::optional<ObjFileFilter> obj_action_filter(int32_t action);
// Whether Browse is enabled: the action has a filter or the shape is Picture.
bool obj_browse_enabled(int32_t shape, int32_t action);
// The names below are the system's, held as UTF-8 (formats/codec.h).
// An ".ico" file must be exactly 766 bytes long; any other name passes.
// Shows the reason and answers false.
bool obj_check_icon_file(const std::string& name);
// Whether a chosen picture file can be read as a picture (".bmp" or ".ico"
// bitmaps, ".wmf" metafiles); shows the reason and answers false.
bool obj_check_picture_file(const std::string& name);
// The name as Ext keeps it: the file name alone when it lies in the current
// document's folder, else the whole name.
std::string obj_short_file_name(PropertiesContext& p, const std::string& name);

// Makes the object's values the defaults of new objects (label, action,
// size, flags) and shows its shape in the toolbox.
void obj_save_as_default(PropertiesContext& p, uint16_t id);

bool dlg_object_eh(PropertiesContext& p, Dialog& win, const Event& e, uint16_t id, bool& links_chosen);

}  // namespace vp

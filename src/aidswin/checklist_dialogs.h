// The windows of the checklists: the modeless Checklist dialog in which the
// user reads and ticks checklists, the Checklist Editor that maintains the
// index in use and the Add New Checklist dialog. What they read and write
// is the aids' core (aids/checklists.h).
#pragma once

#include <cstdint>
#include <string>

class QWidget;

namespace vp {

struct AidswinContext;
class Dialog;
struct Event;

// Opens the Checklist dialog on parent with the document's index kind and
// topic filter; false, opening nothing, while one is open.
bool clist_open(AidswinContext& p, QWidget* parent);
// Opens the Checklist dialog on the checklist of the file name (see
// clist_find_for_open); false when it is in neither index or the dialog is
// already open (which it leaves as it is).
bool clist_open_file(AidswinContext& p, const std::string& file);
// Opens the Checklist Editor modally on parent over the index in use.
void clist_open_editor(AidswinContext& p, QWidget* parent);

// The handlers of the three dialogs.
bool dlg_clist_eh(AidswinContext& p, Dialog& win, const Event& e);

// The control ids of the Checklist dialog.
inline constexpr int32_t clist_descriptions = 10521;
inline constexpr int32_t clist_lines = 10522;
inline constexpr int32_t clist_first_topic = 10523;
inline constexpr int32_t clist_last_topic = 10538;
inline constexpr int32_t clist_back = 10518;
inline constexpr int32_t clist_promote = 10539;
inline constexpr int32_t clist_random = 10517;
inline constexpr int32_t clist_select_all = 10543;
inline constexpr int32_t clist_clear_all = 10519;
inline constexpr int32_t clist_copy = 10542;
inline constexpr int32_t clist_help = 10544;
inline constexpr int32_t clist_widen = 10545;
inline constexpr int32_t clist_narrow = 10546;
inline constexpr int32_t clist_standard = 10540;
inline constexpr int32_t clist_user_defined = 10541;
inline constexpr int32_t clist_advance = 10520;

// The control ids of the Checklist Editor and of Add New Checklist.
inline constexpr int32_t cled_index_file = 10549;
inline constexpr int32_t cled_files = 10551;
inline constexpr int32_t cled_description = 10553;
inline constexpr int32_t cled_add = 10554;
inline constexpr int32_t cled_delete = 10555;
inline constexpr int32_t cled_edit = 10556;
inline constexpr int32_t cled_first_topic = 10557;
inline constexpr int32_t cled_last_topic = 10572;
inline constexpr int32_t cled_help = 10573;
inline constexpr int32_t cladd_name = 10576;
inline constexpr int32_t cladd_description = 10578;

inline constexpr int32_t help_topic_checklist = 80;
inline constexpr int32_t help_topic_checklist_editor = 132;

}  // namespace vp

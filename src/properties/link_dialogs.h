// The Link Properties dialog, which edits every field of one link and
// applies it as the undo step "Change Link" (optionally keeping its
// settings as the defaults of new links), and the Link Defaults dialog with
// the four settings that apply to all links.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/menu_settings_service.h"
#include "formats/command_ids.h"
#include "platform/dialogs.h"

class QWidget;

namespace vp {

struct PropertiesContext;
struct Document;
struct LinkForm;

inline constexpr const char* link_msg_temporary = "Cannot change Temporary Link";
inline constexpr const char* link_msg_exists = "A Link already exists";
inline constexpr const char* link_relate_file = "relate.l";

// Opens the dialog over parent for the first marked link, which becomes the
// only marked item, and applies it on OK. False after Cancel (every mark
// removed), for a temporary link (refused with its message), a link that
// does not exist or a route in no table, and when OK is refused.
bool link_open_properties(PropertiesContext& p, QWidget* parent);
// What OK does: writes the link as the undo step "Change Link", keeps the
// defaults when asked, unmarks and repaints. False, changing nothing, when
// both ends name one object, an end names no object, or another link joins
// the two objects already.
bool link_apply_properties(PropertiesContext& p, const DialogValues& values);
// The label suggestions of "relate.l" in the program directory, sorted as a
// list box sorts; none when the file is missing or unreadable.
std::vector<std::string> link_relate_labels(PropertiesContext& p);
// Keeps the form's label, label options, arrowheads, curvature and end
// positions as the defaults of new links; the route and the line width go
// to the toolbox, the style to document parameter 313.
void link_save_as_default(PropertiesContext& p, const LinkForm& form, int32_t route, int32_t style);
// Refills the Curve list with the choices of the route the Shape list
// shows, keeps its position where it still exists and enables it for the
// routes with more than one choice.
void link_refill_curve_list(Dialog& win);
bool dlg_link_eh(PropertiesContext& p, Dialog& win, const Event& e);

// ---- Link Defaults
inline constexpr int linkdef_ctl_opaque = 10297;
inline constexpr int linkdef_ctl_tilt_long = 10298;
inline constexpr int linkdef_ctl_length = 10299;
inline constexpr int linkdef_ctl_always_label = 10300;

struct LinkDefaultsForm {
    bool opaque_labels = false;
    bool tilt_long_labels = false;
    bool show_length = false;
    // Nothing while the tool-tip settings are not available (the box is
    // then greyed).
    std::optional<bool> always_label;
    friend bool operator==(const LinkDefaultsForm&, const LinkDefaultsForm&) = default;
};
LinkDefaultsForm link_defaults_form(const Document& d, const std::optional<TipSettings>& tips);
std::vector<DialogField> link_defaults_fields(const LinkDefaultsForm& f);
LinkDefaultsForm link_defaults_form_from_values(const DialogValues& v, bool with_always_label);
void link_apply_defaults(PropertiesContext& p, const LinkDefaultsForm& f);
// Runs the dialog; on OK writes the settings and repaints. True after OK.
bool link_open_defaults(PropertiesContext& p, QWidget* parent);

}  // namespace vp

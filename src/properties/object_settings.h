// The settings dialogs of objects: Object Defaults (fixed sizes of Box,
// Bar, Symbol and Icon objects, four drawing switches, the rich text window
// colour and the ID separator of the label box), Cluster Settings (the two
// spacings of tree clusters) and Sequence Settings (how the object sequence
// is built). They write document parameters at OK, without undo steps;
// Cancel writes nothing. Each has its form: what the dialog shows, read
// from and written back to the parameters in one place.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/menu_settings_service.h"
#include "platform/dialogs.h"

class QWidget;

namespace vp {

struct PropertiesContext;
struct Document;

// ---- Object Defaults
inline constexpr int objdef_ctl_bar = 10120;
inline constexpr int objdef_ctl_symbol = 10123;
inline constexpr int objdef_ctl_icon = 10125;
inline constexpr int objdef_ctl_depth = 10127;
inline constexpr int objdef_ctl_opaque = 10128;
inline constexpr int objdef_ctl_protrude = 10129;
inline constexpr int objdef_ctl_black_id = 10130;
inline constexpr int objdef_ctl_symbol_shadow = 10131;
inline constexpr int objdef_ctl_richtext_colour = 10133;
inline constexpr int objdef_ctl_separator = 10135;

// "Variable", then "1" to "100".
std::vector<std::string> obj_depth_list();
// "Variable", then "25" to "2000" in steps of 5.
std::vector<std::string> obj_width_list();
std::vector<std::string> obj_richtext_colour_list();
std::vector<std::string> obj_separator_list();
// The width list's position of a stored width (value / 5): 0 for 0 to 4,
// value - 4 for 5 to 400, -1 (no entry) beyond.
int32_t obj_width_index(int32_t value);
// The stored width of a position: 0 for "Variable", else position + 4.
int32_t obj_width_from_index(int32_t position);

struct ObjectDefaultsForm {
    int32_t depth = 0;  // list positions; -1: no entry (the stored value stays)
    int32_t bar = 0;
    int32_t symbol = 0;
    int32_t icon = 0;
    bool opaque = true;
    bool protrude = true;
    bool black_id = false;
    bool symbol_shadow = true;
    int32_t richtext_colour = 0;
    // The ID separator's position; nothing while the tool-tip settings are
    // not available (the list is then greyed).
    std::optional<int32_t> separator;
    friend bool operator==(const ObjectDefaultsForm&, const ObjectDefaultsForm&) = default;
};
ObjectDefaultsForm obj_defaults_form(const Document& d, const std::optional<TipSettings>& tips);
std::vector<DialogField> obj_defaults_fields(const ObjectDefaultsForm& f);
ObjectDefaultsForm obj_defaults_form_from_values(const DialogValues& v, bool with_separator);
// Writes the parameters and the separator (doc_set_param for each).
void obj_apply_defaults(PropertiesContext& p, const ObjectDefaultsForm& f);
// Runs the dialog; on OK writes the values and repaints the view. True after
// OK.
bool obj_open_defaults(PropertiesContext& p, QWidget* parent);

// ---- Cluster Settings
inline constexpr int cluster_ctl_vert = 10096;
inline constexpr int cluster_ctl_horz = 10098;

struct ClusterSettingsForm {
    int32_t vert = 20;  // list positions; -1: no entry
    int32_t horz = 20;
    friend bool operator==(const ClusterSettingsForm&, const ClusterSettingsForm&) = default;
};
ClusterSettingsForm obj_cluster_form(const Document& d);
std::vector<DialogField> obj_cluster_fields(const ClusterSettingsForm& f);
ClusterSettingsForm obj_cluster_form_from_values(const DialogValues& v);
void obj_apply_cluster_settings(PropertiesContext& p, const ClusterSettingsForm& f);
// Runs layout, which lays out the cluster of object id (0: every cluster),
// as one undo step "Cluster Layout" that holds the children the layout may
// move; the marks are as before afterwards. No step when no cluster has
// children to move. Answers what layout answers.
bool obj_cluster_layout_step(PropertiesContext& p, uint16_t id, const std::function<bool()>& layout);
// The same through the view's relayout event.
void obj_relayout_clusters(PropertiesContext& p, uint16_t id);
inline constexpr std::string_view step_name_cluster_layout = "Cluster Layout";
// Runs the dialog; on OK writes the spacings and re-arranges every cluster.
bool obj_open_cluster_settings(PropertiesContext& p, QWidget* parent);

// ---- Sequence Settings
inline constexpr int seq_ctl_start = 10243;
inline constexpr int seq_ctl_all_colours = 10245;
inline constexpr int seq_ctl_colour = 10247;
inline constexpr int seq_ctl_all_levels = 10250;
inline constexpr int seq_ctl_clockwise = 10253;
inline constexpr int seq_ctl_side_r = 10255;
inline constexpr int seq_ctl_min_distance = 10261;
inline constexpr int seq_ctl_direction = 10263;
inline constexpr int seq_ctl_help = 10264;
inline constexpr int32_t seq_help_topic = 72;
inline constexpr const char* seq_undefined_line = "(Undefined)";

std::vector<std::string> seq_direction_list();
// "(Undefined)", then the object line of every object, sorted as a list box
// sorts.
std::vector<std::string> seq_start_list(const Document& d);

struct SequenceSettingsForm {
    uint16_t start = 0;        // the start object, 0 for none
    int32_t colour_only = 0;   // radio values; -1: none chosen (the stored value stays)
    int32_t colour = 0;        // list positions; -1: no entry
    int32_t level_only = 0;
    int32_t anticlockwise = 0;
    int32_t side = 0;
    int32_t min_distance = 6;
    int32_t direction = 0;
    friend bool operator==(const SequenceSettingsForm&, const SequenceSettingsForm&) = default;
};
SequenceSettingsForm seq_settings_form(const Document& d);
std::vector<DialogField> seq_settings_fields(const Document& d, const SequenceSettingsForm& f);
SequenceSettingsForm seq_settings_form_from_values(const DialogValues& v);
// Writes the eight values, refreshes the toolbar and rebuilds the sequence.
void obj_apply_sequence_settings(PropertiesContext& p, const SequenceSettingsForm& f);
bool obj_open_sequence_settings(PropertiesContext& p, QWidget* parent);

}  // namespace vp

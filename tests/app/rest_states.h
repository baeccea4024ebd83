// The states in which the view draws more than the items of one level at
// the places its last paint recorded, each reached from the sample
// "sequence.vrn" just opened in the started program: lower levels, the
// backgrounds that follow the scroll, a shown sequence, the toolbox over the
// view, a level entered from an object (Gosub), the Print dialog's preview,
// and a document of 53 bytes whose one lower level is reduced by the
// largest number its file can hold. The rest test counts the view's paints
// in each, the rest bench its processor time.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/program.h"
#include "files/file_io.h"
#include "files/open.h"
#include "formats/command_ids.h"
#include "objects/object_tables.h"
#include "store/access.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "view/window_readers.h"

namespace vp::test {

inline constexpr const char* rest_sample = "sequence.vrn";

// The hostile document: one lower level shown, reduced by 2^31 - 1.
inline constexpr std::string_view rest_hostile_document =
    "p_(1,1)\r\np_(350,20010)\r\np_(65,1)\r\np_(66,2147483647)\r\n";

struct RestState {
    const char* name;
    // Enters the state; folder is the program folder, ending in "/".
    void (*enter)(Program& p, const std::string& folder);
};

// The sample's object that is given the action leading down to level 2.
inline constexpr uint16_t rest_gosub_object = 2;

inline const std::array<RestState, 11> rest_states{{
    {"the document as opened", [](Program&, const std::string&) {}},
    {"1 lower level", [](Program& p, const std::string&) { doc_set_param(p, param_lower_levels_count, 1); }},
    {"50 lower levels", [](Program& p, const std::string&) { doc_set_param(p, param_lower_levels_count, 50); }},
    {"background pattern 1", [](Program& p, const std::string&) { doc_set_param(p, param_background_pattern, 1); }},
    {"background pattern 7", [](Program& p, const std::string&) { doc_set_param(p, param_background_pattern, 7); }},
    {"background pattern 8", [](Program& p, const std::string&) { doc_set_param(p, param_background_pattern, 8); }},
    {"the sequence shown", [](Program& p, const std::string&) { app_send_menu_command(p, mid_sequence_shown); }},
    {"the toolbox shown",
     [](Program& p, const std::string&) {
         if (!menu_is_checked(p, mid_toolbox)) app_send_menu_command(p, mid_toolbox);
     }},
    {"a level entered from an object",
     [](Program& p, const std::string&) {
         JRec leads_down = *doc_get_object(p.doc, rest_gosub_object);
         leads_down.action = action_gosub_level_id;
         leads_down.ext = "2";
         doc_set_object(p, leads_down);
         doc_run_object_action(p, rest_gosub_object);
     }},
    {"the Print dialog open", [](Program& p, const std::string&) { app_send_menu_command(p, mid_print); }},
    {"the document of a lower level reduced by 2^31 - 1",
     [](Program& p, const std::string& folder) {
         file_write_whole_text(folder + "hostile.vrn", rest_hostile_document);
         file_open_document(p, folder + "hostile.vrn");
     }},
}};

}  // namespace vp::test

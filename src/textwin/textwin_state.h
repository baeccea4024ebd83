// The tables of the text-window module: in memory only, never saved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace vp {

class TextLoad;

// The text-window kinds of the registry (tw_inst_).
inline constexpr int32_t tw_kind_object_text = 1;
inline constexpr int32_t tw_kind_source = 2;
inline constexpr int32_t tw_kind_text_file = 3;
inline constexpr int32_t tw_kind_dictionary = 5;
inline constexpr int32_t tw_kind_program_file = 6;
// The editor kind of every plain text window in focused_tw_.
inline constexpr int32_t tw_editor_plain = 1;

// e_: one item of the Insert Text lists.
struct InsertItem {
    int32_t type = 0;
    std::string text;
    friend bool operator==(const InsertItem&, const InsertItem&) = default;
};

// find_text0_: the last search of the rich text windows, kept for the run:
// the text (UTF-8, as a rich text holds every character), the direction
// button (10050 Forward, 10051 Backward) and the two options.
struct FindText0 {
    std::string text;
    int32_t direction = 10050;
    int32_t case_sensitive = 0;
    int32_t whole_words = 0;
    friend bool operator==(const FindText0&, const FindText0&) = default;
};

struct TextwinState {
    // default_size_: the outer size of a new object window without stored
    // geometry; a nearly empty window that is resized sets it.
    int32_t default_width = 300;
    int32_t default_height = 180;
    // prev_insert_type_: the list the Insert Text dialog shows (4 "Ansi").
    int32_t prev_insert_type = 4;
    // find_text0_ (above).
    FindText0 find_text0;
    // e_: the Insert Text items, while the dialog is open.
    std::vector<InsertItem> insert_items;
    // success_: following a field has opened an object.
    bool success = false;
    // The open Insert Text dialog.
    QWidget* insert_dialog = nullptr;
    // A long text goes into its window in turns (textwin/tw_load.h): the
    // program takes its events after each load_turn_ms of the work, and once
    // the load has run for load_box_after_ms a box shows how far it has
    // come, with Cancel.
    int32_t load_turn_ms = 40;
    int32_t load_box_after_ms = 1000;
    // The load that runs, the newest first when one began during another's
    // turn (each keeps the one it began during).
    TextLoad* running_load = nullptr;
};

}  // namespace vp

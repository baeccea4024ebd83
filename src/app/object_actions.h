// Object actions: what activating an object does, chosen by its action code
// (field 7 of the object) with its text as the target (field 13), and the
// requests that the help pages' training cards send back.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

struct Program;

// Activations nest (Activate ID*, Activate Cluster, OpenSub): a chain
// deeper than this, such as a cycle of Activate links, ends quietly.
inline constexpr int32_t action_max_depth = 16;

inline constexpr std::string_view picture_contents_note = "Cannot change contents of a Picture object";
inline constexpr std::string_view spin_one_line_note = "Contents should have more than 1 line";
inline constexpr std::string_view opening_file_error = "Opening File (%s)";
inline constexpr std::string_view clone_not_found_error = "ID not found in %s";
inline constexpr std::string_view select_id_title = "Select ID";
inline constexpr std::string_view system_sound_names = "AsteriskExclamationQuestionCritical Stop";

// Runs action code for object obj_id (0: none) with the target text. False
// when the action failed.
bool act_perform_object_action(Program& p, int32_t code, uint16_t obj_id, const std::string& target);

// A training card's request: 101..116 open a sample document of the program
// directory, 200 runs its menu command; anything else does nothing. False
// only when the sample document was not opened.
bool act_tcard_event(Program& p, int64_t card);

// What the training cards ask for: the sample document a card opens
// (file name in the program directory), and the menu command a card runs.
struct CardDocument {
    int32_t card;
    std::string_view file;
};
struct CardCommand {
    int32_t card;
    int32_t command;
};
std::span<const CardDocument> act_card_documents();
std::span<const CardCommand> act_card_commands();

// ---- the pieces, for their tests
// "=1" becomes "=0", anything else "=1".
std::string act_toggle_text(std::string_view text);
// A short file name (under 40 characters, with at most 3 after its first
// ".") that is found gives that file's contents; any other text is itself.
std::string act_list_text(Program& p, const std::string& text);
// The entry a list-selection answer takes: the line equal to typed (case
// ignored), else the first line that begins with it, else "".
std::string act_match_line(const std::vector<std::string>& lines, const std::string& typed);
// The saved text of the object labelled id_text in saved-fact file text
// (escapes still in place); nothing when it is not there.
std::optional<std::string> act_find_saved_text(std::string_view file_text, std::string_view id_text);
// A Run Program* target (the object's text) as a program and its arguments
// (quotes group words), held as UTF-8 as names of files are
// (formats/codec.h); an empty list for an empty target.
std::vector<std::string> act_split_command(const std::string& target);

}  // namespace vp

// Jumps to a level, an object and another document by a target text, and
// the Gosub stack that remembers the way back.
//
// A target text has up to three parts: a file, a level and an ID.
//   - The file is a name in double quotes (which may hold blanks), or an
//     unquoted name with a "." that ends at the first blank after that ".";
//     a text without such a blank is a file alone.
//   - The level is a decimal integer after the file and one blank (1 when
//     none is given).
//   - The ID is the label of an object on that level, blanks included
//     (none: the level's origin).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vp {

struct Program;

struct JumpTarget {
    std::string file;
    int32_t level = 1;
    std::string id;
    friend bool operator==(const JumpTarget&, const JumpTarget&) = default;
};

// Splits a target text. Nothing only for a text that begins with a double
// quote and has no second one.
std::optional<JumpTarget> act_parse_target(std::string_view text);

// Shows level (a level outside -250..250 fails) and, when id_part is a blank
// followed by an ID, the first object of that level with that ID text; the
// empty text or a blank alone shows the level's origin. False when no object
// of that level has the ID.
bool act_goto_target(Program& p, std::string_view id_part, int32_t level);

// A document name a target gives: kept as written (file names keep their
// case) when it ends in ".vrn" in any case, else given its extension.
std::string act_vrn_file_name(std::string_view name);

// The depth of a new Gosub record: one more than the newest, 1 for the first.
int32_t act_gosub_depth(const Program& p);

// The four jump actions of an object (obj_id) with its target text (the
// object's text: the document's 8-bit text).
bool act_open_vornfile(Program& p, const std::string& target);
bool act_opensub_vornfile(Program& p, uint16_t obj_id, const std::string& target);
bool act_goto_level_id(Program& p, const std::string& target);
bool act_gosub_level_id(Program& p, uint16_t obj_id, const std::string& target);

}  // namespace vp

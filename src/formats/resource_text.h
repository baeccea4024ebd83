// The words of one line of a resource table (dialog templates, menus and
// the accelerator table): words are separated by blanks; a word in double
// quotes may hold blanks, with a backslash taking the next character as it
// is ("\t" gives a tab); a '#' outside quotes starts a comment that runs to
// the end of the line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

struct ResourceToken {
    std::string text;
    bool quoted = false;
};

// The words of the line; nothing when a quoted word is not closed.
std::optional<std::vector<ResourceToken>> resource_tokenize(std::string_view line);

}  // namespace vp

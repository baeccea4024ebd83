/*
 * Words the message for a program that cannot be found: a fixed table gives its package, and an
 * empty answer selects the shorter text.
 */
#include "platform/external_tools.h"

#include <array>

namespace vp {

namespace {

// Both views refer to string literals, so a returned package name stays valid.
struct ExternalTool {
    std::string_view program;
    std::string_view package;
};

// A further row needs the 5 raised, or this does not compile.
constexpr std::array<ExternalTool, 5> external_tools{{
    {"xdg-open", "xdg-utils"},
    {"xdg-mime", "xdg-utils"},
    {"xdg-desktop-menu", "xdg-utils"},
    {"gucharmap", "gucharmap"},
    {"kcharselect", "kcharselect"},
}};

}  // namespace

std::string_view tool_package(std::string_view program) {
    // The match is exact: "/usr/bin/xdg-open" finds no row.
    for (const ExternalTool& t : external_tools)
        if (t.program == program) return t.package;
    return {};
}

std::string tool_missing_text(std::string_view program) {
    std::string text = "Cannot find the program " + std::string(program);
    const std::string_view package = tool_package(program);
    // For "foo" the text ends here: "Cannot find the program foo."
    if (package.empty()) return text + ".";
    return text + ": it comes with the package " + std::string(package) + " (apt-get install " + std::string(package) +
           ").";
}

}  // namespace vp

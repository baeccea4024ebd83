// The programs of other packages that Vornpad runs, each with the Debian
// package that brings it, so that a program that is not installed is named
// together with the package to install: the desktop's tools of xdg-utils
// (xdg-open opens files and addresses, xdg-mime and xdg-desktop-menu
// register the program with the desktop) and the character maps that
// Insert Text's "Char..." starts. A program of the user's own (an image
// editor, an object's Run Program* target) has no package here and is named
// alone.
#pragma once

#include <string>
#include <string_view>

namespace vp {

// The Debian package that brings the program, or "" for a program that is
// none of the above.
std::string_view tool_package(std::string_view program);

// What the user is told when the program cannot be found on the path:
// "Cannot find the program xdg-mime: it comes with the package xdg-utils
// (apt-get install xdg-utils)." (UTF-8, as the program's name is a file's.)
std::string tool_missing_text(std::string_view program);

}  // namespace vp

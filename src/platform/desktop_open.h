// Handing an address to the user's desktop: a web page to the browser, a
// "mailto:" address to the mail program (QDesktopServices). Tests put a
// recorder in place of the desktop.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vp {

// Whether text is one plain mail address "local@domain": the local part of
// letters, digits and . ! $ ' * + / = ^ _ ` { | } ~ -, the domain of dot-
// separated labels of letters, digits and inner hyphens. Nothing that would
// add recipients, headers or a body to a mail message (no blank, comma,
// '?', '&', '%', '#', '<', '>' or quote) passes.
bool desktop_is_mail_address(std::string_view text);

// Whether text (UTF-8) is an http or https address with a host and no blanks
// or control characters.
bool desktop_is_web_address(std::string_view text);

// What runs when the desktop's opener, started for an address, ends in
// failure (no program for the address, or the program failed to start).
using DesktopFailure = std::function<void()>;

// Opens the address (a URL held as UTF-8, as the program holds the names of
// files, formats/codec.h) with the desktop. Where the
// desktop has its opener "xdg-open", the address is handed to it as one
// argument (no shell) and its end is watched: failed runs, from the event
// loop, when it ends in failure. Elsewhere QDesktopServices opens it; when
// that cannot either, an error box names the missing opener and its package
// (platform/external_tools.h). False when the address is refused at once (no
// opener at all, or it cannot start); failed does not run then.
bool desktop_open_url(const std::string& url, DesktopFailure failed = {});

// Replaces the desktop for the tests; an empty function puts it back.
using DesktopOpener = std::function<bool(const std::string& url, const DesktopFailure& failed)>;
void desktop_set_opener(DesktopOpener opener);

}  // namespace vp

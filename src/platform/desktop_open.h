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

// Whether text is an http or https address with a host and no blanks or
// control characters.
bool desktop_is_web_address(std::string_view text);

// Opens the address (a URL in Windows-1252) with the desktop; false when the
// desktop refused it.
bool desktop_open_url(const std::string& url);

// Replaces the desktop for the tests; an empty function puts it back.
using DesktopOpener = std::function<bool(const std::string& url)>;
void desktop_set_opener(DesktopOpener opener);

}  // namespace vp

// The run-time state of the appearance core.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "appearance/log_font.h"

namespace vp {

// A user icon file found by the Icon Browser's scan: its number and its
// lower-cased name without a folder (icon1001.bmp).
struct UserIconFile {
    int32_t number = 0;
    std::string file_name;
    friend bool operator==(const UserIconFile&, const UserIconFile&) = default;
};

struct AppearanceState {
    // The font of each kind as built from the document or chosen in the
    // Font dialog; empty until it is first built.
    std::array<std::optional<LogFont>, 5> fonts;
    // The pictures whose failure to load has been reported in this run:
    // each is reported once, then its fallback is drawn silently.
    std::set<std::string> reported_pictures;
    // While the Icon Browser is open: the user icon files found.
    std::vector<UserIconFile> user_icons;
};

}  // namespace vp

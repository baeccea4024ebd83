// The icon library: the numbers, pictures and categories of the 116
// built-in icons, the user's own icons (ICONnnnn.BMP files in the program
// folder) and the one source of icon pictures, icon_bitmap.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "appearance/appearance_state.h"

namespace vp {

struct AppearanceContext;

// One row of the icon table: the icon's number, the number of its picture
// and its categories (bits of the Icon Browser's check boxes).
struct IconRow {
    int32_t number = 0;
    int32_t bitmap = 0;
    uint16_t categories = 0;
};

inline constexpr int32_t icon_fallback_number = 201;
inline constexpr int32_t icon_fallback_bitmap = 11045;
inline constexpr int32_t icon_placeholder_bitmap = 11078;
inline constexpr int32_t icon_user_first = 1001;
inline constexpr int32_t icon_user_last = 1128;
inline constexpr uint16_t icon_category_user = 64;
// Built-in icons are 28 pixels a side.
inline constexpr int icon_side = 28;

// The 116 built-in rows in the order the Icon Browser shows them.
const std::vector<IconRow>& icon_builtin_table();
// The built-in row of a number below 1000, if it has one.
const IconRow* icon_builtin_row(int32_t number);
// The picture of a bitmap number (the built-in art rendered at 28 pixels,
// or larger when side says so); nothing for an unknown number.
std::optional<QImage> icon_resource_picture(int32_t bitmap, int side = icon_side);

// A picture of the program's art (an SVG resource under ":/icons/") drawn
// side pixels square on the background; nothing for any other name, or when
// the art is missing or unreadable.
std::optional<QImage> icon_render_art(const QString& name, int side, const QColor& background);

// "icon1001.bmp" for 1001.
std::string icon_short_name(int32_t number);
// The full path of a user icon's file in the program folder.
std::string icon_user_path(const AppearanceContext& p, int32_t number);
// A user picture file (a bitmap or icon file) through the checked reader,
// which limits its size; nothing when it cannot be read or is empty.
std::optional<QImage> icon_read_user_file(const std::string& path);
// Reports a failure about a file (its name held as UTF-8) once per run: the first call for a path
// answers true and shows the report; later calls answer false silently.
bool icon_report_once(AppearanceContext& p, std::string_view format, const std::string& path);

// The picture of any icon number: a built-in number's art; else the user
// file of the number ("Loading %s" reported once when it cannot be read);
// else the picture of icon 201 (silently for a number of 0 or less).
QImage icon_bitmap(AppearanceContext& p, int32_t number, int side = icon_side);

// ---- for the Icon Browser
// Scans the program folder for user icon files: names (any case) of the
// form icon<N>.bmp with N from 1001 to 1128, kept lower-cased.
std::vector<UserIconFile> icon_scan_folder(const std::string& folder);
// The rows the browser lists: the built-in rows, then a row for every user
// number 1001..1128.
std::vector<IconRow> icon_browser_table();
void icon_scan_user_files(AppearanceContext& p);
// A built-in number, or a user number whose file the scan found.
bool icon_is_available(const AppearanceContext& p, int32_t number);
// The lowest number from `from` on whose file does not exist.
int32_t icon_first_free_number(const AppearanceContext& p, int32_t from);
// The picture the browser shows of a number with a line describing its
// source: "standard icon", the file's path, or "Cannot find <path>" with
// the grey placeholder ("Cannot open %s" reported once for a listed file
// that cannot be read).
struct IconPicture {
    QImage picture;
    std::string description;
};
IconPicture icon_load_picture(AppearanceContext& p, int32_t number);
// The source span of one direction of a clipboard image of `size` pixels:
// its middle 28 pixels when it has at least 30, else all of it.
struct Span {
    int32_t first = 0;
    int32_t last = 0;
    friend bool operator==(const Span&, const Span&) = default;
};
Span icon_centre_span(int32_t size);
// The 28 x 28 picture of a clipboard image by the centre-span rule.
QImage icon_from_clipboard_image(const QImage& image);

}  // namespace vp

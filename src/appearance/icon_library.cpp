/*
 * Turns icon numbers into pictures. A built-in number leads through its table row to a bitmap
 * number, from there to the name of a compiled-in drawing, and the rendered result is kept for
 * later calls. Other numbers stand for bitmap files in the program directory. Drawing with
 * icon_bitmap goes straight to the file, while the Icon Browser's functions rely on the list that
 * icon_scan_user_files stores, so the scan has to come before icon_is_available and
 * icon_load_picture. Failed reads are reported through icon_report_once and replaced by a built-in
 * picture.
 */
#include "appearance/icon_library.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <map>

#include "appearance/context.h"
#include "formats/codec.h"
#include "platform/dib_files.h"
#include "util/errors.h"
#include "util/format.h"
#include "util/paths.h"
#include "util/strings.h"

// The icon art is compiled into the platform library; a static library needs
// the resource initialised by name, outside any namespace.
static void init_appearance_icons() {
    static const bool done = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    (void)done;
}

namespace vp {

namespace {

// Each row holds the icon's number, its bitmap number and its category value. The rows are not
// sorted by number (225 comes before 205), so lookups walk the whole table.
const std::vector<IconRow> builtin_rows{
    {201, 11045, 17}, {202, 11016, 17}, {203, 11034, 33}, {204, 11006, 1}, {212, 11011, 1}, {216, 11046, 1},
    {214, 11013, 1}, {223, 10979, 1}, {225, 10928, 41}, {205, 11040, 33}, {206, 10980, 1}, {207, 11068, 1},
    {208, 11067, 1}, {209, 10991, 1}, {210, 10999, 1}, {211, 11041, 1}, {213, 11019, 1}, {215, 11061, 1},
    {217, 10986, 17}, {218, 11002, 1}, {219, 11001, 1}, {220, 11037, 1}, {221, 11076, 1}, {222, 10989, 1},
    {224, 10929, 33}, {251, 11036, 3}, {252, 10998, 3}, {267, 10974, 3}, {253, 11023, 3}, {254, 11022, 3},
    {258, 11005, 3}, {259, 10970, 3}, {255, 11024, 3}, {256, 11020, 3}, {265, 10977, 3}, {271, 10921, 3},
    {260, 11081, 3}, {261, 11077, 3}, {262, 11070, 3}, {263, 11057, 3}, {264, 11072, 3}, {270, 10924, 3},
    {266, 11080, 3}, {268, 11074, 3}, {269, 11064, 3}, {301, 11050, 4}, {302, 11054, 4}, {303, 11053, 4},
    {304, 11051, 4}, {305, 11049, 4}, {306, 11052, 4}, {308, 11055, 4}, {309, 11060, 4}, {310, 11059, 4},
    {311, 11027, 4}, {314, 11021, 36}, {312, 11082, 4}, {313, 11065, 36}, {351, 11071, 9}, {353, 11003, 9},
    {354, 10994, 8}, {355, 11014, 8}, {356, 11008, 8}, {357, 11038, 9}, {358, 11028, 9}, {359, 10984, 9},
    {360, 10997, 9}, {361, 11044, 9}, {363, 10923, 9}, {362, 11033, 9}, {401, 10975, 16}, {402, 11012, 16},
    {403, 11000, 16}, {404, 11010, 17}, {407, 10993, 16}, {408, 10982, 16}, {415, 11035, 25}, {406, 10990, 16},
    {416, 10968, 16}, {417, 10922, 16}, {405, 11026, 17}, {409, 10976, 17}, {410, 10996, 17}, {411, 10973, 17},
    {412, 11018, 17}, {413, 11048, 17}, {414, 11047, 17}, {901, 11017, 0}, {928, 11073, 0}, {918, 10981, 0},
    {902, 11032, 0}, {903, 11043, 0}, {904, 11042, 0}, {905, 10971, 0}, {906, 11004, 0}, {907, 10988, 3},
    {929, 10920, 33}, {908, 11015, 1}, {909, 10983, 1}, {910, 11031, 0}, {924, 11030, 1}, {911, 10987, 0},
    {912, 11009, 0}, {927, 10925, 0}, {913, 10978, 0}, {914, 10972, 1}, {926, 11075, 1}, {915, 11007, 5},
    {925, 10969, 5}, {916, 10995, 1}, {922, 11039, 0}, {917, 10985, 0}, {920, 11056, 0}, {923, 10992, 0},
    {919, 11062, 9}, {921, 11025, 1},
};

// Goes back from the bitmap to the icon's number, which names the drawing: 11045 is found in the
// row of 201 and gives icon_201.svg. An unknown bitmap gives an empty name, which icon_render_art
// refuses.
QString art_name(int32_t bitmap) {
    if (bitmap == icon_placeholder_bitmap) return QStringLiteral(":/icons/icon_placeholder.svg");
    for (const IconRow& r : builtin_rows)
        if (r.bitmap == bitmap) return QStringLiteral(":/icons/icon_%1.svg").arg(r.number);
    return {};
}

}  // namespace

const std::vector<IconRow>& icon_builtin_table() { return builtin_rows; }

const IconRow* icon_builtin_row(int32_t number) {
    // Numbers from 1000 up belong to no built-in row, so the walk is spared. Below that there are
    // gaps, such as 307, which also answer null.
    if (number >= 1000) return nullptr;
    for (const IconRow& r : builtin_rows)
        if (r.number == number) return &r;
    return nullptr;
}

std::optional<QImage> icon_resource_picture(int32_t bitmap, int side) {
    // The built-in art never changes: each size of a picture is drawn once.
    static std::map<std::pair<int32_t, int>, QImage> drawn;
    const auto key = std::make_pair(bitmap, side);
    if (auto found = drawn.find(key); found != drawn.end()) return found->second;
    std::optional<QImage> image = icon_render_art(art_name(bitmap), side, Qt::white);
    // Only a success is kept; a picture that failed is tried again at the next call.
    if (image) drawn.emplace(key, *image);
    return image;
}

std::optional<QImage> icon_render_art(const QString& name, int side, const QColor& background) {
    // The drawings must be registered before QFile::exists below can see them.
    init_appearance_icons();
    // Only the program's own art is read here, never a file of the user's.
    if (!name.startsWith(QStringLiteral(":/icons/")) || !QFile::exists(name)) return std::nullopt;
    QSvgRenderer renderer(name);
    if (!renderer.isValid()) return std::nullopt;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the drawing may leave parts of the square
    // uncovered.
    image.fill(background);
    QPainter painter(&image);
    renderer.render(&painter);
    // The answer is made from image before painter is destroyed, so the painting has to be ended
    // by hand.
    painter.end();
    return image;
}

std::string icon_short_name(int32_t number) { return util_format("icon%.bmp", {number}); }

std::string icon_user_path(const AppearanceContext& p, int32_t number) {
    return file_program_dir_path(p, icon_short_name(number));
}

std::optional<QImage> icon_read_user_file(const std::string& path) {
    // The checked reader refuses files larger than it allows, headers that
    // claim more pixels than it allows or than the file holds, and truncated
    // data, before anything is allocated for them.
    std::optional<QImage> image = picture_read_file(path);
    // An empty image counts as unread, so callers have one test to make.
    if (!image || image->isNull()) return std::nullopt;
    return image;
}

bool icon_report_once(AppearanceContext& p, std::string_view format, const std::string& path) {
    // The message is part of the key: the same file can be reported once as "Loading" and once
    // more as "Cannot open".
    std::string key(format);
    key += '\n';
    key += path;
    // The key is stored before the report is shown, so a repaint during the report finds it and
    // stays silent.
    if (!p.appearance.reported_pictures.insert(key).second) return false;
    dlgs_error_utf8(format, path, 0);
    return true;
}

QImage icon_bitmap(AppearanceContext& p, int32_t number, int side) {
    if (const IconRow* row = icon_builtin_row(number))
        if (auto picture = icon_resource_picture(row->bitmap, side)) return *picture;
    // No icon at all (0, as a document without a background icon holds)
    // takes the fallback without a report.
    if (number > 0 && !icon_builtin_row(number)) {
        const std::string path = icon_user_path(p, number);
        if (auto picture = icon_read_user_file(path)) return *picture;
        icon_report_once(p, "Loading %s", path);
    }
    // If even the fallback cannot be drawn the answer is an empty image, which callers must be
    // ready for.
    return icon_resource_picture(icon_fallback_bitmap, side).value_or(QImage());
}

std::vector<UserIconFile> icon_scan_folder(const std::string& folder) {
    std::vector<UserIconFile> found;
    const QDir dir(path_to_qstring(folder));
    const QStringList names = dir.entryList(QDir::Files, QDir::NoSort);
    for (const QString& entry : names) {
        const std::string lower = ascii_lower(path_from_qstring(entry));
        // "icon" and ".bmp" take eight characters, so a longer name has at least one between them.
        // For icon1001.bmp, twelve long, the part taken below is the four characters from position
        // 4: 1001.
        if (lower.size() <= 8 || !lower.starts_with("icon") || !lower.ends_with(".bmp")) continue;
        const std::string digits = lower.substr(4, lower.size() - 8);
        // At most six digits keep std::stoi within the range of int32_t, so it cannot throw here.
        if (digits.empty() || digits.size() > 6 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const int32_t n = std::stoi(digits);
        if (n < icon_user_first || n > icon_user_last) continue;
        // Leading zeros can give two files the same number, as icon1001.bmp and icon01001.bmp do;
        // both are listed, in the order the folder gives them.
        found.push_back({n, lower});
    }
    return found;
}

// Lists every number of the user range with the placeholder, whether or not a file exists;
// icon_is_available tells which ones have one.
std::vector<IconRow> icon_browser_table() {
    std::vector<IconRow> rows = builtin_rows;
    for (int32_t n = icon_user_first; n <= icon_user_last; ++n)
        rows.push_back({n, icon_placeholder_bitmap, icon_category_user});
    return rows;
}

void icon_scan_user_files(AppearanceContext& p) {
    // The new list replaces the old one, so files removed since the last scan drop out. Files
    // added later are unknown until the next scan.
    p.appearance.user_icons = icon_scan_folder(file_program_dir_path(p, ""));
}

bool icon_is_available(const AppearanceContext& p, int32_t number) {
    if (number < 1000) return true;
    return std::any_of(p.appearance.user_icons.begin(), p.appearance.user_icons.end(),
                       [&](const UserIconFile& u) { return u.number == number; });
}

// Asks the disk and not the scanned list, so a file written since the scan counts as taken. The
// search does not stop at icon_user_last; the answer can lie beyond it.
int32_t icon_first_free_number(const AppearanceContext& p, int32_t from) {
    int32_t n = from;
    while (file_exists(icon_user_path(p, n))) ++n;
    return n;
}

// The text beside the picture tells where it came from: "standard icon", the file's path, or a
// "Cannot find" line with the placeholder. A user icon missing from the scanned list gets the
// placeholder without a look at the disk.
IconPicture icon_load_picture(AppearanceContext& p, int32_t number) {
    if (number < 1000)
        if (const IconRow* row = icon_builtin_row(number))
            if (auto picture = icon_resource_picture(row->bitmap)) return {*picture, "standard icon"};
    for (const UserIconFile& u : p.appearance.user_icons) {
        if (u.number != number) continue;
        const std::string path = file_program_dir_path(p, u.file_name);
        if (auto picture = icon_read_user_file(path)) return {*picture, path};
        icon_report_once(p, "Cannot open %s", path);
        // Only the first entry with this number is tried.
        break;
    }
    return {icon_resource_picture(icon_placeholder_bitmap).value_or(QImage()),
            "Cannot find " + file_program_dir_path(p, icon_short_name(number))};
}

// A size ten above icon_side gives a span that starts at 5 and is icon_side long. One pixel more
// than icon_side halves to 0, so the whole length is kept, as it is for smaller sizes.
Span icon_centre_span(int32_t size) {
    const int32_t first = (size - icon_side) / 2;
    if (first > 0) return {first, first + icon_side};
    return {0, size};
}

QImage icon_from_clipboard_image(const QImage& image) {
    if (image.isNull()) return QImage();
    // Each direction is treated by itself: a wide, low image is cropped across and stretched in
    // height.
    const Span x = icon_centre_span(image.width()), y = icon_centre_span(image.height());
    const QImage part = image.copy(x.first, y.first, x.last - x.first, y.last - y.first);
    // Fast scaling repeats or drops whole pixels and so brings in no mixed colours; RGB32 leaves
    // out any transparency.
    return part.scaled(icon_side, icon_side, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace vp

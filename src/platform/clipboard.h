// The system clipboard, on QClipboard: plain text, bitmaps, Windows
// metafiles as byte streams, and the program's private format for copied
// document items ("Vorn format_", carried under a MIME type of its own).
//
// Every write replaces the whole contents of the clipboard. Texts cross as
// the program's Windows-1252 strings, or whole as Unicode where the text is
// not the document's (rich text, UTF-8 files). A clipboard text holding a
// character Windows-1252 lacks is never read as '?': the 8-bit read refuses
// it with the note of cp1252_input.h. Without a running GUI application
// there is no clipboard: reads then find nothing and writes fail.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

class QByteArray;
class QImage;

namespace vp {

// The registered name of the private format and the MIME type that carries it.
inline constexpr std::string_view clip_private_format_name = "Vorn format_";
inline constexpr const char* clip_private_mime = "application/x-vornpad-vorn-format";

// MIME types under which other programs offer Windows metafiles and SVG.
inline constexpr const char* clip_wmf_mimes[] = {"image/wmf", "image/x-wmf", "application/x-msmetafile",
                                                 "windows/metafile"};
inline constexpr const char* clip_svg_mime = "image/svg+xml";

// Whether a clipboard can be used at all (a GUI application is running).
bool clip_available();

// Plain text.
bool clip_has_text();
// The text as the program's 8-bit string; nothing, after the note, when it
// holds a character Windows-1252 lacks.
std::optional<std::string> clip_get_text();
// The text with every character it holds.
std::optional<QString> clip_get_unicode_text();
// Replaces the contents by the text alone; false when there is no clipboard.
bool clip_set_text(std::string_view text);

// The private format.
bool clip_has_private_data();
std::optional<std::string> clip_get_private_data();
// Replaces the contents by the block alone; false when there is no clipboard.
bool clip_set_private_data(const std::string& block);
// The same for a block already in Qt's bytes: the clipboard shares them.
bool clip_set_private_data(const QByteArray& block);

// A bitmap (any image the clipboard can give as one).
bool clip_has_bitmap();
std::optional<QImage> clip_get_bitmap();
bool clip_set_bitmap(const QImage& image);

// Whether a metafile is offered under one of the metafile MIME types
// (asked without reading it).
bool clip_has_metafile();
// A Windows metafile offered as a byte stream under one of the metafile
// MIME types, checked to be a metafile (placeable or plain header). An SVG
// picture is not a metafile and is not given here.
std::optional<std::string> clip_get_wmf();

// The pictures a paste writes to files: the bitmap as the bytes of a BMP
// file, and the metafile as a placeable metafile (a plain one gets the
// header with its window extents at the screen's resolution). Nothing when
// the clipboard holds no such picture or a plain metafile sets no extents.
std::optional<std::string> clip_get_bitmap_file();
std::optional<std::string> clip_get_placeable_wmf();

// Whether the clipboard offers anything a paste takes: text, a bitmap, a
// metafile or the program's own items (asked without reading them). Every
// question to the clipboard costs a round trip to the display server, and
// the menus ask after every announcement of a change, many times in one
// edit: so the answer is kept until the contents change or the event loop
// turns, whichever comes first.
bool clip_offers_paste();

// Puts raw data under one MIME type, replacing the contents. For formats the
// program reads from other programs (metafiles, SVG).
bool clip_set_mime_data(const char* mime, const std::string& data);
// Empties the clipboard.
bool clip_clear();

// Whether bytes hold a Windows metafile: a placeable header (key 0x9AC6CDD7)
// followed by a metafile header, or a plain metafile header (type 1 or 2,
// header size 9 words, version 0x0100 or 0x0300).
bool wmf_is_metafile(std::string_view bytes);
// Whether the bytes begin with the 22-byte placeable header.
bool wmf_is_placeable(std::string_view bytes);
// A placeable metafile from a plain one: the 22-byte header with the bounding
// box (0, 0, x_ext, y_ext), units_per_inch and its checksum, then the bytes.
std::string wmf_make_placeable(std::string_view plain, int16_t x_ext, int16_t y_ext, uint16_t units_per_inch);
// The extents a plain metafile sets with its SetWindowExt record, if any.
std::optional<std::pair<int16_t, int16_t>> wmf_window_extent(std::string_view plain);

}  // namespace vp

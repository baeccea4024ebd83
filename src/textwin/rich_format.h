// Character and paragraph formats of a rich text window's editor, the
// window's background colour and the state of the focused rich window's
// menu.
//
// A rich window's editor (control 10918) is a QTextEdit. A character format
// change names what it sets with a mask and the on/off properties with
// effects, as the window's commands give them; only the properties the mask
// names are touched, the others stay as they are in the text. A change
// without a selection sets the format the next typed text takes.
#pragma once

#include <QTextCharFormat>

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/colours.h"
#include "platform/draw_context.h"
#include "platform/rtf.h"

class QFont;
class QTextEdit;
class QWidget;

namespace vp {

struct Document;
struct ToolbarState;
struct TextwinContext;

// The control id of a rich window's editor.
inline constexpr int32_t rich_control_id = 10918;

// ---- character formats
// Mask bits: which properties a change sets.
inline constexpr uint32_t rich_cfm_bold = 0x00000001;
inline constexpr uint32_t rich_cfm_italic = 0x00000002;
inline constexpr uint32_t rich_cfm_underline = 0x00000004;
inline constexpr uint32_t rich_cfm_strike_out = 0x00000008;
inline constexpr uint32_t rich_cfm_protected = 0x00000010;
inline constexpr uint32_t rich_cfm_charset = 0x08000000;
inline constexpr uint32_t rich_cfm_offset = 0x10000000;
inline constexpr uint32_t rich_cfm_face = 0x20000000;
inline constexpr uint32_t rich_cfm_colour = 0x40000000;
inline constexpr uint32_t rich_cfm_size = 0x80000000;
// Everything a font sets: size, colour, face, base line, character set and
// the five effects.
inline constexpr uint32_t rich_cfm_font = 0xF800001F;
// Effect bits.
inline constexpr uint32_t rich_cfe_bold = 1;
inline constexpr uint32_t rich_cfe_italic = 2;
inline constexpr uint32_t rich_cfe_underline = 4;
inline constexpr uint32_t rich_cfe_strike_out = 8;
inline constexpr uint32_t rich_cfe_protected = 16;

// A character format that sets only what mask names: the effects, the
// height in twips (1/20 point), the base-line offset in twips (above 0
// raised as superscript, below 0 lowered as subscript, 0 on the base line),
// the text colour (0x00BBGGRR) and the face name. Protection and the
// character set have no meaning in the editor and are ignored.
QTextCharFormat rich_charformat(uint32_t mask, uint32_t effects, int32_t height = 0, int32_t offset = 0,
                                ColourValue colour = 0, std::string_view face = {});
// Merges the format into the editor's selection (without one, into the
// format of the text typed next).
void rich_set_charformat(QTextEdit& control, const QTextCharFormat& format);

// Sets the editor's selection to the font: bold when its weight is above
// 500, italic, underline and strike-out from its flags, the height in twips
// from the font's (negative: character) height in pixels at dpi_x pixels
// per inch, rounded to the nearest twip; always black and on the base line.
void rich_apply_font(QTextEdit& control, const FontDesc& font, int dpi_x);
// The same for a font as Qt gives it (the font dialog, the document's
// "Hypertext" font): a point size becomes twips exactly; a pixel size (a
// font kind's, whose sizes are whole points) the nearest whole point at
// dpi_x.
void rich_apply_font(QTextEdit& control, const QFont& font, int dpi_x);
// The font of the selection as the font dialog starts from it: face, size,
// bold (weight 700, else 400) and italic; never underlined or struck out.
QFont rich_selection_font(const QTextEdit& control);

// 0 for 0, 1 for anything else.
int32_t rich_flag(int32_t value);
// 400 for 0, 700 for anything else.
int32_t rich_font_weight(int32_t bold);

// ---- paragraph formats (in twips, as platform/rtf.h states them)
// The format of the first paragraph of the editor's selection.
RtfParagraphFormat rich_paraformat(const QTextEdit& control);
// Sets the fields mask names (rtf_para_*) in every paragraph of the
// editor's selection, as one edit.
void rich_set_paraformat(QTextEdit& control, const RtfParagraphFormat& format, unsigned mask);

// ---- background
// The background of a rich window for the colour choice (document parameter
// 359: 0 "White", 1 "Object", 2 "Backgrd1", 3 "Backgrd2", 4 "Backgrd3") and
// the object's colour index: white; the palette colour of the object's
// index; or the palette colour of the index in document parameter
// 2 x choice - 3. Nothing when the palette has no colour for the index.
std::optional<ColourValue> rich_background_colour(int32_t choice, int32_t object_colour, const Document& doc,
                                                  const ToolbarState& palette);
// Paints the editor's background in the colour.
void rich_set_background(QTextEdit& control, ColourValue colour);

// ---- menu
// Brings the focused text window's menu in step with the editor: Save and
// Save as only when the editor's window is registered as a rich file
// window; Undo by the editor's undo history; Paste by the clipboard; Cut
// and Copy only with a selection; the three Align items enabled. Other
// items are left alone.
void rich_update_menu(TextwinContext& p, QTextEdit& control);

// The editor of a rich window (its one QTextEdit), or null.
QTextEdit* rich_control_of(QWidget* window);

}  // namespace vp

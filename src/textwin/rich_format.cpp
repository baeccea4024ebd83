#include "textwin/rich_format.h"

#include <QFont>
#include <QPalette>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>

#include "furniture/toolbar_model.h"
#include "formats/codec.h"
#include "formats/command_ids.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "textwin/context.h"

namespace vp {

namespace {

// Twips in a point.
constexpr double twips_per_point = 20.0;

// The effects of a font: bold above weight 500, and its three flags.
uint32_t font_effects(int weight, bool italic, bool underline, bool strike_out) {
    uint32_t e = weight > 500 ? rich_cfe_bold : 0;
    if (italic) e |= rich_cfe_italic;
    if (strike_out) e |= rich_cfe_strike_out;
    if (underline) e |= rich_cfe_underline;
    return e;
}

// A font applied as a whole: every property set, black, on the base line.
void apply_whole_font(QTextEdit& control, uint32_t effects, int32_t twips, std::string_view face) {
    uint32_t mask = rich_cfm_font;
    // A font without a size keeps the text's size rather than making it
    // vanish.
    if (twips <= 0) mask &= ~rich_cfm_size;
    if (face.empty()) mask &= ~rich_cfm_face;
    rich_set_charformat(control, rich_charformat(mask, effects, twips, 0, colour_black, face));
}

}  // namespace

QTextCharFormat rich_charformat(uint32_t mask, uint32_t effects, int32_t height, int32_t offset, ColourValue colour,
                                std::string_view face) {
    QTextCharFormat f;
    if (mask & rich_cfm_bold) f.setFontWeight(effects & rich_cfe_bold ? QFont::Bold : QFont::Normal);
    if (mask & rich_cfm_italic) f.setFontItalic((effects & rich_cfe_italic) != 0);
    if (mask & rich_cfm_underline) f.setFontUnderline((effects & rich_cfe_underline) != 0);
    if (mask & rich_cfm_strike_out) f.setFontStrikeOut((effects & rich_cfe_strike_out) != 0);
    if ((mask & rich_cfm_size) && height > 0) f.setFontPointSize(height / twips_per_point);
    if (mask & rich_cfm_colour) f.setForeground(to_qcolor(colour));
    if (mask & rich_cfm_offset)
        f.setVerticalAlignment(offset > 0   ? QTextCharFormat::AlignSuperScript
                               : offset < 0 ? QTextCharFormat::AlignSubScript
                                            : QTextCharFormat::AlignNormal);
    if ((mask & rich_cfm_face) && !face.empty()) {
        const QString family = to_qstring(face);
        f.setFontFamilies({family});
        // The single family too, as the RTF reader sets it, so that the
        // document finds one format for one font.
        f.setProperty(QTextFormat::FontFamily, family);
    }
    return f;
}

void rich_set_charformat(QTextEdit& control, const QTextCharFormat& format) { control.mergeCurrentCharFormat(format); }

void rich_apply_font(QTextEdit& control, const FontDesc& font, int dpi_x) {
    // A positive height is the cell height of the font; its size is taken
    // the same as that of a character height.
    const double pixels = std::abs(double(font.height));
    const int32_t twips = dpi_x > 0 ? int32_t(std::lround(pixels * 1440.0 / dpi_x)) : 0;
    apply_whole_font(control, font_effects(font.weight, font.italic, font.underline, font.strike_out), twips,
                     font.face);
}

void rich_apply_font(QTextEdit& control, const QFont& font, int dpi_x) {
    int32_t twips = 0;
    if (font.pointSizeF() > 0)
        twips = int32_t(std::lround(font.pointSizeF() * twips_per_point));
    else if (font.pixelSize() > 0 && dpi_x > 0)
        // A font kind of the document, sized in whole points and handed
        // over in pixels: its own size again, not the fraction the pixels
        // give (11 points are 15 pixels at 96 per inch, which are 11.25).
        twips = 20 * int32_t(std::lround(font.pixelSize() * 72.0 / dpi_x));
    apply_whole_font(control, font_effects(int(font.weight()), font.italic(), font.underline(), font.strikeOut()),
                     twips, from_qstring(font.family()));
}

QFont rich_selection_font(const QTextEdit& control) {
    const QTextCharFormat f = control.currentCharFormat();
    QFont font = f.font().resolve(control.document()->defaultFont());
    font.setWeight(QFont::Weight(rich_font_weight(font.weight() > QFont::Medium ? 1 : 0)));
    font.setItalic(rich_flag(font.italic() ? 1 : 0) != 0);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

int32_t rich_flag(int32_t value) { return value != 0 ? 1 : 0; }

int32_t rich_font_weight(int32_t bold) { return bold != 0 ? 700 : 400; }

RtfParagraphFormat rich_paraformat(const QTextEdit& control) { return rtf_paragraph_format(control.textCursor()); }

void rich_set_paraformat(QTextEdit& control, const RtfParagraphFormat& format, unsigned mask) {
    QTextCursor c = control.textCursor();
    rtf_set_paragraph_format(c, format, mask);
}

std::optional<ColourValue> rich_background_colour(int32_t choice, int32_t object_colour, const Document& doc,
                                                  const ToolbarState& palette) {
    if (choice == 0) return ColourValue(0xFFFFFF);
    if (choice == 1) return tbar_palette_color(palette, object_colour);
    return tbar_palette_color(palette, doc_get_param(doc, param_richtext_colour_key(choice)));
}

void rich_set_background(QTextEdit& control, ColourValue colour) {
    QPalette pal = control.palette();
    pal.setColor(QPalette::Base, to_qcolor(colour));
    control.setPalette(pal);
}

void rich_update_menu(TextwinContext& p, QTextEdit& control) {
    QWidget* window = control.window();
    menu_tw_enable(p, mid_save, 1);
    menu_tw_enable(p, mid_save_as, 1);
    const TextWindowRec file_rec{window, 0, tw_kind_rich_text};
    if (!p.registry.tw_inst.first([&](const TextWindowRec& r) { return r == file_rec; })) {
        menu_tw_disable(p, mid_save);
        menu_tw_disable(p, mid_save_as);
    }
    menu_tw_enable(p, mid_undo, control.document()->isUndoAvailable() ? 1 : 0);
    menu_tw_disable(p, mid_cut);
    menu_tw_disable(p, mid_copy);
    menu_tw_enable(p, mid_paste, control.canPaste() ? 1 : 0);
    if (control.textCursor().hasSelection()) {
        menu_tw_enable(p, mid_cut, 1);
        menu_tw_enable(p, mid_copy, 1);
    }
    for (int32_t id = mid_align_left; id <= mid_align_left + 2; ++id) menu_tw_enable(p, id, 1);
}

QTextEdit* rich_control_of(QWidget* window) { return window ? window->findChild<QTextEdit*>() : nullptr; }

}  // namespace vp

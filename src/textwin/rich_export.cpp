/*
 * Composes the outline in a rich window by inserting, entry by entry, a heading, the object's text
 * and a line feed at the caret. Each insertion moves the caret behind itself, so the order of the
 * calls is the order of the text. Nothing here saves the result; it stays in the open window.
 */
#include "textwin/rich_export.h"

#include "files/file_io.h"
#include "formats/codec.h"
#include "platform/rtf.h"
#include "sequence/outline_export.h"
#include "store/access.h"
#include "store/export.h"
#include "textwin/context.h"
#include "textwin/rich_open.h"
#include "textwin/rich_window.h"

namespace vp {

namespace {

// Text inserted as a paste of plain text does: at the caret, in the
// format there, the caret after it.
void paste_plain(QTextEdit& control, const std::string& text) {
    QTextCursor c = control.textCursor();
    c.insertText(to_qstring(text));
    control.setTextCursor(c);
}

void paste_rich(QTextEdit& control, const std::string& rtf) {
    QTextCursor c = control.textCursor();
    // The edit block joins all the insertions of one RTF text into a single undo step.
    c.beginEditBlock();
    rtf_insert(c, rtf);
    c.endEditBlock();
    control.setTextCursor(c);
}

}  // namespace

bool export_rich_text_file(TextwinContext& p, const std::string& name) {
    const std::optional<std::vector<OutlineEntry>> entries = export_outline_entries(p);
    file_create_if_missing(name, "");
    RichWindow* w = rich_open(p, 0, name, rich_mode_visible);
    if (!w) return false;
    if (!entries) return false;
    QTextEdit& control = w->control();
    for (const OutlineEntry& e : *entries) {
        const std::optional<JRec> obj = doc_get_object(p.doc, e.id);
        // An entry whose object can't be fetched is left out whole, heading included.
        if (!obj) continue;
        paste_plain(control, export_outline_line(1, e.indent, e.number, e.label, ""));
        // Without a body the heading and the closing line feed still go in.
        const std::optional<ExportTransfer> body = export_rich_text_object(p, obj->action, e.id, obj->ext);
        if (body && body->rich) paste_rich(control, body->content);
        else if (body) paste_plain(control, body->content);
        paste_plain(control, "\n");
    }
    export_tell_left_out(p);
    return true;
}

}  // namespace vp

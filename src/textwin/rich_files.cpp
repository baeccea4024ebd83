/*
 * Moves RTF text between a rich window's editor and its object or file. Loading ends with the
 * document marked unmodified, and that flag later decides whether text is written back at all.
 */
#include "textwin/rich_files.h"

#include "files/file_io.h"
#include "formats/facts.h"
#include "platform/message_box.h"
#include "platform/rtf.h"
#include "store/access.h"
#include "textwin/context.h"
#include "textwin/rich_window.h"
#include "textwin/text_windows.h"
#include "util/errors.h"

namespace vp {

namespace {

constexpr std::string_view untitled_name = "untitled.rtf";
constexpr std::string_view cut_short_note = "This text was read only in part: it is not saved, so that its file stays whole.";

}  // namespace

bool rich_stream_in(TextwinContext& p, RichWindow& w) {
    std::string text;
    if (w.object_id() != 0) {
        // An object without stored text opens as an empty editor, not as a failure.
        text = doc_get_object_ext(p.doc, w.object_id()).value_or(std::string());
    } else if (!w.title().ends_with(untitled_name)) {
        std::optional<std::string> file = file_read_text_file(w.title());
        if (!file) return false;
        text = std::move(*file);
    }
    QTextEdit& control = w.control();
    const RtfCut cut = rtf_read(text, *control.document());
    // A text read only in part is shown read-only and never written back,
    // so that no save makes the cut permanent.
    w.set_cut_short(cut != RtfCut::none);
    if (cut != RtfCut::none) {
        control.setReadOnly(true);
        msgbox_note(rtf_cut_message(cut));
    }
    QTextCursor start(control.document());
    control.setTextCursor(start);
    // Cleared after the load, so that a set flag means a later edit; rich_stream_out and the
    // question at closing rely on this.
    control.document()->setModified(false);
    return true;
}

std::string rich_stream_out(bool modified, const QTextEdit& control, const std::string& default_text) {
    // Unedited text is returned as it was stored instead of being written anew, so the comparison
    // in store_rich_text finds it equal and makes no undo step.
    if (!modified) return default_text;
    return rtf_write(*control.document());
}

bool rich_write_file(const QTextEdit& control, const std::string& name) {
    try {
        file_write_whole_text(name, rtf_write(*control.document()));
        return true;
    } catch (const FactError& e) {
        dlgs_file_error("Saving %s", name, e);
        return false;
    }
}

bool rich_save_file(TextwinContext& p, RichWindow& w, const std::string& name) {
    if (name.ends_with(untitled_name)) {
        msgbox_note("Cannot save as untitled.rtf");
        return false;
    }
    // A window without a record, or one that edits an object, is turned down without a message.
    const TextWindowRec* rec = tw_record_of(p, &w);
    if (!rec || rec->object_id != 0) return false;
    if (w.cut_short()) {
        msgbox_note(cut_short_note);
        return false;
    }
    if (!rich_write_file(w.control(), name)) return false;
    // Reached only after a successful write: a failed one keeps the flag, so closing still asks
    // about the changes.
    w.control().document()->setModified(false);
    return true;
}

}  // namespace vp

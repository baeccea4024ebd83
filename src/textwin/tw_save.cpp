#include "textwin/tw_save.h"

#include <algorithm>

#include "files/file_io.h"
#include "files/write_questions.h"
#include "formats/codec.h"
#include "formats/data_limits.h"
#include "formats/facts.h"
#include "platform/message_box.h"
#include "textwin/context.h"
#include "textwin/hyper_editor.h"
#include "textwin/text_window.h"
#include "textwin/text_windows.h"
#include "textwin/textwin_state.h"
#include "textwin/tw_load.h"
#include "util/errors.h"
#include "util/format.h"
#include "view/window_readers.h"

namespace vp {

namespace {

// The characters a stretch of the text holds: small enough that a turn
// comes soon after its stretch is over, large enough that the stretches
// cost little beside the text.
constexpr int stretch_chars = 256 << 10;
// A byte of the earlier file copies in about a tenth of the time a
// character of the text takes to be written: the bar counts it so.
constexpr double copy_weight = 0.1;

// The most the program reads of the file a window writes, where it reads
// that file as its own data: the Dictionary Editor's file is the custom
// dictionary, any other is looked up in the data files' table.
uint64_t read_limit_of(TextwinContext& p, TextWindow& w, const std::string& name) {
    const TextWindowRec* rec = tw_record_of(p, &w);
    if (rec && rec->kind == tw_kind_dictionary) return data_limit_custom_words;
    return file_data_read_limit(p, name);
}

// What a save came to. A refusal is reported once the save's box and its
// hold on the keys and clicks have gone, so that the user can answer it.
struct Saved {
    enum { written, stopped, unstorable, too_large } how = stopped;
    std::string character;  // unstorable: the character, as "U+XXXX"
    uint64_t size = 0;      // too_large: the bytes written when it stopped
    uint64_t most = 0;      // too_large: the most the file may hold
};

// The steps of the save. Raises FactError.
Saved write_in_turns(TextwinContext& p, TextWindow& w, const std::string& name, TextLoad& turns) {
    const HyperEditor& ed = w.editor();
    const uint64_t most = read_limit_of(p, w, name);
    TextFileWrite out(name);
    const double copy = copy_weight * double(out.backup_size());
    const int chars = ed.shown_end();
    const double whole = std::max(copy + double(chars), 1.0);
    if (!out.copy_backup([&](uint64_t copied) { return turns.turn(copy_weight * double(copied) / whole); }))
        return {};
    if (ed.utf8_bom()) out.add_bytes(utf8_bom);
    std::string stretch, unstorable;
    for (int at = 0; at < chars;) {
        stretch.clear();
        at = ed.add_stored_stretch(at, at + stretch_chars, stretch, unstorable);
        // What Windows-1252 cannot hold is not written as '?': the window
        // stays with its text.
        if (!unstorable.empty()) return {Saved::unstorable, unstorable};
        out.add_text(stretch);
        if (out.written() > most) return {Saved::too_large, {}, out.written(), most};
        if (!turns.turn((copy + double(at)) / whole)) return {};
    }
    out.finish();
    return {Saved::written, {}};
}

}  // namespace

bool tw_write_file(TextwinContext& p, TextWindow& w, const std::string& name) {
    Saved saved;
    try {
        TextLoad turns(p, app_main_window(p), path_to_qstring(name), QStringLiteral("Saving"));
        saved = write_in_turns(p, w, name, turns);
    } catch (const FactError& e) {
        dlgs_file_error("Saving %s", name, e);
        return false;
    }
    switch (saved.how) {
    case Saved::written: return true;
    case Saved::stopped: return false;
    case Saved::unstorable:
        msgbox_error_utf8(util_format("File %s was not saved: its text holds %s, which Windows-1252 cannot store",
                                      {name, saved.character}));
        return false;
    case Saved::too_large: return file_within_read_limit(name, saved.size, saved.most);
    }
    return false;
}

}  // namespace vp

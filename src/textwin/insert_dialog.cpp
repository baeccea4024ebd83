/*
 * Offers prepared texts in a modeless dialog and inserts the chosen one. tw_open_insert_dialog
 * loads the facts of "insert.kba" and the generated character items into p.textwin.insert_items.
 * From then on dlg_insert_eh answers the controls: a radio button refills the list with the items
 * of its type, and Insert or a double click sends the selected line through tw_insert_item_text to
 * tw_insert_text. The dialog's handler keeps a pointer to the context, which must therefore
 * outlive the dialog.
 */
#include "textwin/insert_dialog.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

#include <array>

#include "files/file_names.h"
#include "formats/codec.h"
#include "formats/command_ids.h"
#include "formats/data_limits.h"
#include "platform/dialogs.h"
#include "formats/facts.h"
#include "platform/external_tools.h"
#include "platform/message_box.h"
#include "textwin/context.h"
#include "textwin/text_windows.h"
#include "util/errors.h"
#include "util/paths.h"

namespace vp {

namespace {

constexpr int list_items = 10325;
constexpr int button_open_paren = 10326;
constexpr int button_close_paren = 10327;
// The ids of the radio buttons must follow directly on this one, since a type is the distance from
// it: 10332 - 10328 makes "Ansi" type 4.
constexpr int button_insert = 10328;
constexpr int radio_first = 10329;  // "Oper"; the button of type T is 10328 + T
constexpr int radio_last = 10332;   // "Ansi"
constexpr int static_font = 10333;
constexpr int button_char = 10334;
constexpr std::string_view insert_file = "insert.kba";

// e_(Type, "Text") of "insert.kba".
struct InsertFact {
    static constexpr std::string_view fact_name = "e_";
    int32_t type = 0;
    std::string text;
    // The members stand in the order of the fact's arguments, the type first.
    auto fields() { return std::tie(type, text); }
    auto fields() const { return std::tie(type, text); }
};
using InsertSection = FactSection<InsertFact>;

std::vector<std::string> items_of(const TextwinContext& p, int32_t type) {
    std::vector<std::string> out;
    for (const InsertItem& i : p.textwin.insert_items)
        if (i.type == type) out.push_back(i.text);
    return out;
}

// The text is derived from the selected line as the list shows it, not from insert_items. Without
// a selection, or for a line without a blank, nothing is inserted.
void insert_selected(TextwinContext& p, Dialog& d) {
    const std::optional<int> at = d.selected_index(list_items);
    if (!at) return;
    const std::vector<std::string> items = d.items(list_items);
    if (size_t(*at) >= items.size()) return;
    if (const std::optional<std::string> text = tw_insert_item_text(items[size_t(*at)], tw_local_now()))
        tw_insert_text(p, *text);
}

// "Char...": the desktop's character map, waited for. Without one the user
// learns the package of the first (GNOME's).
void run_character_map() {
    constexpr std::array<const char*, 3> maps{"gucharmap", "kcharselect", "charmap"};
    for (const char* name : maps) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (program.isEmpty()) continue;
        // Blocks until the character map is closed. The first program found is the one that runs,
        // in the order of the array.
        QProcess::execute(program, {});
        return;
    }
    msgbox_error_utf8(tool_missing_text(maps.front()));
}

bool dlg_insert_eh(TextwinContext& p, Dialog& d, const Event& e) {
    switch (e.kind) {
    case e_create:
        d.set_text(static_font, "Curr Font: " + from_qstring(tw_hypertext_font(p).family()));
        d.control(list_items)->setFont(tw_hypertext_font(p));
        return false;
    case e_destroy:
        // Clearing the pointer below is what lets tw_open_insert_dialog open a dialog again.
        // prev_insert_type stays, so the next dialog starts with the list used last.
        p.textwin.insert_items.clear();
        p.textwin.insert_dialog = nullptr;
        return false;
    case e_control:
        if (e.notify == ControlNotify::clicked && e.control_id >= radio_first && e.control_id <= radio_last) {
            const int32_t type = e.control_id - button_insert;
            p.textwin.prev_insert_type = type;
            d.set_items(list_items, items_of(p, type));
            d.select(list_items, 0);
            return true;
        }
        if (e.is_clicked(button_insert) || e.is_control(list_items, ControlNotify::double_clicked)) {
            insert_selected(p, d);
            return true;
        }
        if (e.is_clicked(button_open_paren) || e.is_clicked(button_close_paren)) {
            tw_insert_text(p, e.control_id == button_open_paren ? "(" : ")");
            return true;
        }
        if (e.is_clicked(button_char)) {
            // The dialog is destroyed before the wait for the character map begins, and d must not
            // be used after this.
            d.destroy();
            run_character_map();
            return true;
        }
        return false;
    default: return false;
    }
}

}  // namespace

std::vector<InsertItem> tw_ansi_items() {
    std::vector<InsertItem> out;
    // The counter is an int because an unsigned char could not pass 255 to end the loop. Type 4
    // ties the items to the "Ansi" button.
    for (int code = 32; code <= 255; ++code)
        out.push_back(InsertItem{4, std::string(1, char(code)) + "  (" + std::to_string(code) + ")"});
    return out;
}

std::optional<std::string> tw_insert_item_text(const std::string& item, const LocalTime& now) {
    // Everything from the first blank on is only for the reader of the list: "A  (65)" inserts
    // "A". An item that begins with "DATE" and a blank inserts the current date.
    const size_t blank = item.find(' ');
    if (blank == std::string::npos) return std::nullopt;
    return tw_expand_date(item.substr(0, blank), now);
}

bool tw_open_insert_dialog(TextwinContext& p, QWidget* parent) {
    if (p.textwin.insert_dialog) return false;
    const std::string path = file_program_read_path(p, insert_file);
    // Filled locally first, so a file that fails to load leaves the context's items as they were.
    std::vector<InsertItem> items;
    try {
        InsertSection::consult(
            path, [&](InsertFact&& f) { items.push_back(InsertItem{f.type, std::move(f.text)}); }, data_limit_knowledge);
    } catch (const FactError& e) {
        dlgs_file_error("Loading %s", path, e);
        return false;
    }
    for (InsertItem& i : tw_ansi_items()) items.push_back(std::move(i));
    // Must come before the dialog is opened, because items_of reads them for the first list.
    p.textwin.insert_items = std::move(items);
    // Has to be 1 to 4, or button_insert + type is not the id of a radio button.
    const int32_t type = p.textwin.prev_insert_type;
    TextwinContext* ctx = &p;
    Dialog* d = dialog_open_modeless(parent, dlg_insert_text,
                                     {field::listbox(list_items, items_of(p, type), {0}),
                                      field::radiobuttongroup(radio_first, radio_last, button_insert + type)},
                                     [ctx](Dialog& dlg, const Event& e) { return dlg_insert_eh(*ctx, dlg, e); });
    p.textwin.insert_dialog = d;
    return d != nullptr;
}

}  // namespace vp

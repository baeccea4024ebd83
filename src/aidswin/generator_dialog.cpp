/*
 * Runs the modal dialog in which a start object and a few options yield a list of generated lines.
 * gen_open fills the controls from the document's parameters and the GeneratorState, then waits
 * until the dialog ends. The handler stores a changed option first and calls gen_generate after
 * it, because that function takes the count and the switches from those two places and not from
 * the controls. The start entry and the two text fields are read from the dialog at each run.
 */
#include "aidswin/advice_dialogs.h"

#include <algorithm>

#include "aids/idea_generator.h"
#include "aidswin/context.h"
#include "dialogs/dialog_registry.h"
#include "interaction/child_objects.h"
#include "formats/command_ids.h"
#include "platform/dialogs.h"
#include "properties/outside_services.h"
#include "store/access.h"
#include "store/params.h"
#include "util/lists.h"
#include "util/strings.h"

namespace vp {

namespace {

constexpr int32_t repeat_max = 200;

// Makes one run and replaces the lines shown. Every early return leaves the list as it stands: a
// count of zero, no selection, the undefined entry, or an entry whose object has no text.
void gen_generate(AidswinContext& p, Dialog& win) {
    GenRunSettings s;
    // The parameter holds the count less one: a stored 4 asks for 5, and a stored -1 asks for
    // none.
    s.count = doc_get_param(p.doc, param_generator_repeat) + 1;
    if (s.count <= 0) return;
    const std::optional<int> at = win.selected_index(gen_start);
    if (!at) return;
    const std::vector<std::string> entries = win.items(gen_start);
    if (size_t(*at) >= entries.size() || entries[size_t(*at)] == gen_undefined) return;
    const uint16_t id = util_object_line_id(entries[size_t(*at)]);
    const std::optional<std::string> tmpl = id ? doc_get_object_text(p.doc, id) : std::nullopt;
    if (!tmpl) return;
    // Both texts are kept in the state so that gen_open can fill the fields with them at the next
    // opening.
    GeneratorState& g = *p.generator;
    g.contains = win.text(gen_contains);
    g.skip = win.text(gen_skip);
    s.contains = g.contains;
    s.skip = g.skip;
    s.capitalize = g.capitalize == 1;
    // The parameter says that repeats are allowed, the setting and the checkbox that they are not,
    // hence the comparison with 0.
    s.no_repeats = doc_get_param(p.doc, param_generator_allow_repeats) == 0;
    s.sequential = doc_get_param(p.doc, param_generator_sequential) == 1;
    win.set_items(gen_list, gen_generate_lines(p, *tmpl, s));
}

// The box keeps its entries sorted: the start object's line is found there,
// else "(Undefined)".
void select_start(AidswinContext& p, Dialog& win) {
    const int32_t start = doc_get_param(p.doc, param_seq_start_object);
    std::string line = gen_undefined;
    // Object ids have 16 bits. Without the upper bound a stored 65537 would be cut to 1 and name
    // another object.
    if (start > 0 && start <= 0xFFFF)
        if (const std::optional<std::string> label = doc_get_object_text(p.doc, uint16_t(start)))
            line = util_object_line_of(*label, uint16_t(start));
    const std::vector<std::string> entries = win.items(gen_start);
    auto at = std::find(entries.begin(), entries.end(), line);
    if (at == entries.end()) at = std::find(entries.begin(), entries.end(), std::string(gen_undefined));
    win.select(gen_start, at == entries.end() ? -1 : int(at - entries.begin()));
}

}  // namespace

bool dlg_generate_ideas_eh(AidswinContext& p, Dialog& win, const Event& e) {
    switch (e.kind) {
    case e_create:
        select_start(p, win);
        dlgs_set_fixed_font(win, gen_start);
        dlgs_set_kind3_font(p, win, gen_list);
        // The ideas show at once: the opening makes the first run.
        if (p.generator->generate_once) {
            // Cleared before the run, so one opening makes one automatic run.
            p.generator->generate_once = false;
            gen_generate(p, win);
        }
        return true;
    case e_closerequest: gen_reset_run(p); return false;
    case e_control: break;
    default: return false;
    }
    const int32_t id = e.control_id;
    if (e.is_chosen(gen_start)) {
        const std::optional<int> at = win.selected_index(gen_start);
        const std::vector<std::string> entries = win.items(gen_start);
        if (!at || size_t(*at) >= entries.size() || entries[size_t(*at)].size() <= object_line_label_width)
            return true;
        // The run below takes its object from the box; the parameter is what select_start reads at
        // the next opening.
        doc_set_param(p, param_seq_start_object, util_object_line_id(entries[size_t(*at)]));
        gen_generate(p, win);
        return true;
    }
    if (e.is_chosen(gen_repeat)) {
        if (const std::optional<int> at = win.selected_index(gen_repeat)) {
            // The numbers start at 0, so the row is the count itself: row 10 stores 9, which
            // gen_generate turns back into 10. It has to be stored before the run, which does not
            // look at this box.
            doc_set_param(p, param_generator_repeat, *at - 1);
            gen_generate(p, win);
        }
        return true;
    }
    if (e.notify != ControlNotify::clicked) return false;
    switch (id) {
    case gen_next: gen_generate(p, win); return true;
    case gen_capitalize_box:
        p.generator->capitalize = 1 - p.generator->capitalize;
        gen_generate(p, win);
        return true;
    case gen_no_repeats_box:
        doc_set_param(p, param_generator_allow_repeats, 1 - doc_get_param(p.doc, param_generator_allow_repeats));
        gen_generate(p, win);
        return true;
    case gen_random:
    case gen_sequential:
        // The two radio buttons have adjacent ids, so the difference is 0 for random and 1 for
        // sequential.
        doc_set_param(p, param_generator_sequential, id - gen_random);
        gen_generate(p, win);
        return true;
    case gen_copy: dlgs_copy_list(win, gen_list); return true;
    case gen_help:
        p.services.help->help_show_topic(help_topic_generate_ideas);
        return true;
    case 2: gen_reset_run(p); return false;
    default: return false;
    }
}

void gen_open(AidswinContext& p, QWidget* parent) {
    GeneratorState& g = *p.generator;
    // Has to be set before the dialog runs, since its creation event tests it.
    g.generate_once = true;
    std::vector<std::string> lines;
    for (const JRec& j : doc_each_object(p.doc))
        if (seq_object_is_linked(p, j.id)) lines.push_back(util_object_line_of(j.id_text, j.id));
    lines = util_sort_strings(lines);
    // Added after the sort, but the box orders its entries itself. Row numbers of this vector
    // therefore mean nothing there, and the selection is left to select_start, which looks the
    // line up by its text.
    lines.push_back(gen_undefined);
    const int32_t count = doc_get_param(p.doc, param_generator_repeat) + 1;
    std::vector<DialogField> fields = {
        field::listbutton(gen_start, lines, -1),
        field::listbutton(gen_repeat, dlgs_number_list(0, repeat_max, 1), std::clamp(count, 0, repeat_max)),
        field::checkbox(gen_capitalize_box, g.capitalize == 1),
        field::checkbox(gen_no_repeats_box, doc_get_param(p.doc, param_generator_allow_repeats) == 0),
        field::radiobuttongroup(gen_random, gen_sequential,
                                gen_random + (doc_get_param(p.doc, param_generator_sequential) == 1 ? 1 : 0)),
        field::editstr(gen_contains, g.contains),
        field::editstr(gen_skip, g.skip),
        field::listbox(gen_list, {}, {}),
    };
    AidswinContext* ctx = &p;
    dialog_run_modal(parent, dlg_generate_ideas, std::move(fields),
                     [ctx](Dialog& win, const Event& e) { return dlg_generate_ideas_eh(*ctx, win, e); });
    // Also covers an end that passed neither reset in the handler. After a close request the reset
    // runs twice, so it has to bear being repeated.
    gen_reset_run(p);
}

}  // namespace vp

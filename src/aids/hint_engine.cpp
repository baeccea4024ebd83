/*
 * Runs a rule engine that offers hints while the user works. hint_step advances a step counter,
 * refreshes the facts from the document, collects the matching rules of the highest priority class
 * that has some, and fires one of those with the newest time. A fact's time is the step at which
 * its value last changed, and a rule's time comes from the facts it tests, so rules about recent
 * changes win. hint_respond takes the user's reaction to a rule and stores an answer as a fact,
 * which later steps can match. HintState holds what the functions share.
 */
#include "aids/hint_engine.h"

#include <algorithm>
#include <charconv>

#include "aids/context.h"
#include "aids/questions.h"
#include "files/furniture_service.h"
#include "files/settings.h"
#include "formats/codec.h"
#include "formats/command_ids.h"
#include "formats/data_limits.h"
#include "platform/input_boxes.h"
#include "platform/message_box.h"
#include "formats/whole_file.h"
#include "store/access.h"
#include "store/current_document.h"
#include "store/params.h"
#include "store/shell_service.h"
#include "util/errors.h"
#include "util/paths.h"
#include "util/random.h"

namespace vp {

// The facts start with hint_fact_hat alone. The others appear through hint_set_fact, and until
// then a condition that tests them does not hold.
HintState::HintState() {
    facts.append(HintFactRec{hint_fact_hat, 0, 0});
    for (HintRule& r : hint_rule_table()) rules.append(std::move(r));
}

namespace {

// Document parameters that hint_refresh_facts copies into facts of the same number.
constexpr int32_t mirrored_params[] = {1, 15, 330, 331, 332, 333, 334, 341, 342};
// A fact with a lower number shares it with a document parameter, and hint_set_fact writes its
// value through to the document.
constexpr int32_t first_unmirrored_fact = 5000;
// Rules from this number on are held back while hint_fact_system_file is 1, that is, while the
// document lies in the program directory.
constexpr int32_t first_program_folder_rule = 7010;
constexpr int32_t line_attempts = 10;

const HintFactRec* hint_find_fact(const HintState& s, int32_t id) {
    return s.facts.first([id](const HintFactRec& f) { return f.id == id; });
}

void hint_post(AidsContext& p, uint32_t colour, const std::string& text, int32_t rule_no) {
    p.services.furniture->status_post_message(0, colour, text, rule_no);
}

// The pairs F = V of a condition, from position from on, count of them.
bool hint_pairs_hold(const HintState& s, const std::vector<int32_t>& a, size_t count, int32_t& time) {
    // Pairs are read from the start of a: with count 2, fact a[0] must have the value a[1] and
    // fact a[2] the value a[3]. The length is not checked here, so the caller makes sure that a
    // holds 2 * count numbers.
    for (size_t i = 0; i < count; ++i) {
        const HintFactRec* f = hint_find_fact(s, a[2 * i]);
        if (!f || f->value != a[2 * i + 1]) return false;
        time = std::max(time, f->time);
    }
    return true;
}

// Whether fact id exists with a value among a[from..]; its time joins in.
std::optional<bool> hint_value_among(const HintState& s, const std::vector<int32_t>& a, size_t fact_at, int32_t& time) {
    const HintFactRec* f = hint_find_fact(s, a[fact_at]);
    // A missing fact gives nothing rather than false. The "not in" kinds look for false, so they
    // do not hold for a fact that was never set.
    if (!f) return std::nullopt;
    time = std::max(time, f->time);
    return std::find(a.begin() + long(fact_at) + 1, a.end(), f->value) != a.end();
}

// The unsigned 16-bit maximum of the times of the facts the condition
// tested (kinds 301 and up).
int32_t hint_low16_max(const HintState& s, const std::vector<int32_t>& facts_tested) {
    int32_t m = 0;
    // Steps are compared by their low 16 bits here: a fact changed at step 70000 counts as 70000 -
    // 65536 = 4464.
    for (int32_t id : facts_tested)
        if (const HintFactRec* f = hint_find_fact(s, id)) m = std::max(m, int32_t(uint16_t(f->time)));
    return m;
}

std::optional<int32_t> hint_to_int(const std::string& text) {
    int32_t n = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    // std::from_chars does not accept a leading plus, so it is stepped over. The number must fill
    // the text and fit 32 bits: "+7" gives 7, while "7 " and "3000000000" give nothing.
    if (b != e && *b == '+') ++b;
    const auto [ptr, ec] = std::from_chars(b, e, n);
    if (b == e || ec != std::errc() || ptr != e) return std::nullopt;
    return n;
}

// The lines of a text split at every line feed, empty ones included.
std::vector<std::string> hint_lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (;;) {
        const size_t lf = text.find('\n', from);
        lines.push_back(text.substr(from, lf == std::string::npos ? std::string::npos : lf - from));
        // A line feed at the end yields a last empty line: "a\n" becomes "a" and "". An empty text
        // yields one empty line.
        if (lf == std::string::npos) return lines;
        from = lf + 1;
    }
}

std::string hint_with_slash(std::string s) {
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

// A random line of a line file: the text after a line feed found behind a
// randomly drawn place, up to the next line feed.
std::optional<std::string> hint_random_line_of(AidsContext& p, const std::string& name) {
    std::string text;
    // The rules name the file as a knowledge file stores names.
    const std::string path = file_program_read_path(p, path_from_stored(name));
    try {
        text = read_whole_file(path, data_limit_knowledge);
    } catch (const FactError& e) {
        // A file that cannot be read gives no line; one too large is named.
        if (e.number() == file_err_too_large) dlgs_file_error("Loading %s", path, e);
        return std::nullopt;
    }
    // Carriage returns go first, so that a line ending in CR LF does not bring the CR into the
    // message.
    std::erase(text, '\r');
    if (text.empty()) return std::nullopt;
    for (int32_t attempt = 0; attempt < line_attempts; ++attempt) {
        // In "a\nbb\nc\n" a draw of 0 finds the line feeds at 1 and 4 and returns "bb". A draw of
        // 5 finds the one at 6 with none behind it, so another draw is made.
        const size_t at = size_t(util_random(int32_t(std::min<size_t>(text.size(), INT32_MAX))));
        const size_t start = text.find('\n', at);
        if (start == std::string::npos) continue;
        const size_t end = text.find('\n', start + 1);
        if (end == std::string::npos) continue;
        return text.substr(start + 1, end - start - 1);
    }
    return std::nullopt;
}

void hint_perform(AidsContext& p, const HintRule& r) {
    HintState& s = *p.hints;
    switch (r.action) {
    case hint_action_set_and_step:
        // The rule's text is the number to set. A new step follows at once, so other rules can
        // react to the fact, and this rule itself posts nothing. A text that is no number is
        // posted as a plain hint.
        if (std::optional<int32_t> n = hint_to_int(r.text)) {
            hint_set_fact(p, r.target, *n);
            hint_step(p);
            return;
        }
        break;
    case hint_action_random_line:
        // No line comes back for an unreadable or empty file, nor after ten draws without a
        // complete line; the note below covers these cases alike.
        if (std::optional<std::string> line = hint_random_line_of(p, r.detail))
            hint_post(p, hint_yellow, r.text + *line, r.rule_no);
        else
            msgbox_note("File not found: " + r.detail);
        return;
    case hint_action_elaborate:
        // Choices wait here in the order they were made, and each is asked about once. With none
        // waiting, the rule's own text is posted.
        if (const std::string* oldest = s.elaborate_on.first()) {
            const std::string text = "Can you elaborate on " + *oldest;
            s.elaborate_on.remove_this(oldest);
            hint_post(p, hint_grey, text, r.rule_no);
            return;
        }
        break;
    case hint_action_random_question:
        hint_post(p, hint_grey, "Random Quest: " + quest_random_question(p), r.rule_no);
        return;
    default: break;
    }
    hint_post(p, hint_grey, r.text, r.rule_no);
}

void hint_rearm(AidsContext& p, int32_t now) {
    HintState& s = *p.hints;
    // With no_repeat set, a fired rule stays fired and is not offered again.
    if (s.settings.no_repeat != 0) return;
    for (const HintRuleTime& f : s.fired.each()) {
        const HintRule* r = hint_rule(p, f.rule_no);
        // A rule fired at step 12 with an interval of 5 can match again from step 17 on. A rule
        // that is no longer in the table keeps its record.
        if (r && now >= f.time + r->interval) s.fired.remove_this(&f);
    }
}

void hint_match_class(AidsContext& p, int32_t priority) {
    HintState& s = *p.hints;
    const HintFactRec* system = hint_find_fact(s, hint_fact_system_file);
    // Until a current document has once settled this fact, no rule can match.
    if (!system) return;
    const int32_t flag = system->value;
    for (const HintRule& r : s.rules.each()) {
        if (r.priority != priority || !hint_rule_allowed(r.rule_no, flag)) continue;
        const int32_t no = r.rule_no;
        // A rule that has fired is skipped until hint_rearm removes its record.
        if (s.fired.first([no](const HintRuleTime& f) { return f.rule_no == no; })) continue;
        if (std::optional<int32_t> t = hint_eval_condition(s, r.cond_kind, r.cond_args))
            s.hot.prepend(HintRuleTime{no, *t});
    }
}

void hint_fire(AidsContext& p, int32_t newest, int32_t now) {
    HintState& s = *p.hints;
    std::vector<int32_t> candidates;
    for (const HintRuleTime& h : s.hot.each())
        if (h.time == newest) candidates.push_back(h.rule_no);
    // Nothing matched in any class, or none has the newest time.
    if (candidates.empty()) return;
    const int32_t x = util_random(100);
    // The remainder brings the draw into range: a draw of 57 among 4 candidates takes index 1.
    const int32_t chosen = candidates[size_t(x) % candidates.size()];
    // Recorded before the rule is performed, because the rule may start a nested step, which must
    // already see this one as fired.
    s.fired.append(HintRuleTime{chosen, now});
    if (const HintRule* r = hint_rule(p, chosen)) {
        const HintRule copy = *r;  // a nested step may change the table
        hint_perform(p, copy);
    }
}

}  // namespace

void aids_seed_random(AidsContext& p) {
    if (p.hints->fixed_seed)
        util_seed_random_with(*p.hints->fixed_seed);
    else
        util_seed_random();
}

const HintRule* hint_rule(const AidsContext& p, int32_t rule_no) {
    return p.hints->rules.first([rule_no](const HintRule& r) { return r.rule_no == rule_no; });
}

bool hint_rule_allowed(int32_t rule_no, int32_t system_flag) {
    // With flag 1 the rules below the limit pass, with flag 0 every rule does, and with another
    // value none.
    return (system_flag == 1 && rule_no < first_program_folder_rule) || system_flag == 0;
}

// The clock counts steps, not seconds. Its first use starts it at 0 and seeds the random numbers,
// which comes before the draw in hint_fire because hint_step asks for the time first.
int32_t hint_now(AidsContext& p) {
    HintState& s = *p.hints;
    if (!s.now) {
        s.now = 0;
        aids_seed_random(p);
    }
    return *s.now;
}

int32_t hint_fact_value(const AidsContext& p, int32_t id) {
    const HintFactRec* f = hint_find_fact(*p.hints, id);
    return f ? f->value : 0;
}

void hint_set_fact(AidsContext& p, int32_t id, int32_t value) {
    HintState& s = *p.hints;
    // An unchanged value returns here and keeps its old time. Without this, each refresh would
    // stamp the facts as new and the newest time would no longer point to a real change.
    if (s.facts.first([id, value](const HintFactRec& f) { return f.id == id && f.value == value; })) return;
    if (id < first_unmirrored_fact) doc_set_param(p, id, value);
    const int32_t now = hint_now(p);
    s.facts.remove_first([id](const HintFactRec& f) { return f.id == id; });
    s.facts.append(HintFactRec{id, value, now});
}

int32_t hint_work_phase(const Document& d) {
    const int32_t objects = doc_get_param(d, param_object_count);
    const int32_t expected = doc_get_param(d, param_expected_objects);
    // An expected count above 10 makes expected / 3 at least 3, so the division is never by zero.
    // With 7 objects of 12 expected, 7 / 4 gives phase 1; with 9 of 11, 9 / 3 is 3 and is held to
    // 2.
    if (objects < 10 && expected > 10) return std::min(objects / (expected / 3), 2);
    return 0;
}

// Returns the time of a condition that holds and nothing for one that does not. The arguments are
// fact and value pairs, then, for some kinds, a fact with a list of values: for hint_cond_eq_in,
// {1, 0, 15, 2, 3} holds when fact 1 is 0 and fact 15 is 2 or 3. A wrong number of arguments or an
// unknown kind counts as not holding.
std::optional<int32_t> hint_eval_condition(const HintState& s, int32_t kind, const std::vector<int32_t>& a) {
    int32_t time = INT32_MIN;
    const size_t n = a.size();
    auto value_of = [&s](int32_t id) -> const HintFactRec* { return hint_find_fact(s, id); };
    switch (kind) {
    case hint_cond_eq:
        if (n != 2 || !hint_pairs_hold(s, a, 1, time)) return std::nullopt;
        return time;
    case hint_cond_in:
    case hint_cond_not_in: {
        if (n < 1) return std::nullopt;
        const std::optional<bool> among = hint_value_among(s, a, 0, time);
        if (!among || *among != (kind == hint_cond_in)) return std::nullopt;
        return time;
    }
    case hint_cond_eq2:
        if (n != 4 || !hint_pairs_hold(s, a, 2, time)) return std::nullopt;
        return time;
    case hint_cond_eq_in:
    case hint_cond_eq_not_in: {
        if (n < 3 || !hint_pairs_hold(s, a, 1, time)) return std::nullopt;
        const std::optional<bool> among = hint_value_among(s, a, 2, time);
        if (!among || *among != (kind == hint_cond_eq_in)) return std::nullopt;
        return time;
    }
    case hint_cond_eq_gt:
    case hint_cond_eq_lt: {
        if (n != 4 || !hint_pairs_hold(s, a, 1, time)) return std::nullopt;
        const HintFactRec* f = value_of(a[2]);
        if (!f) return std::nullopt;
        const bool holds = kind == hint_cond_eq_gt ? f->value > a[3] : f->value < a[3];
        if (!holds) return std::nullopt;
        return std::max(time, f->time);
    }
    case hint_cond_eq3:
    case hint_cond_eq4: {
        const size_t pairs = kind == hint_cond_eq3 ? 3 : 4;
        if (n != 2 * pairs || !hint_pairs_hold(s, a, pairs, time)) return std::nullopt;
        std::vector<int32_t> tested;
        for (size_t i = 0; i < pairs; ++i) tested.push_back(a[2 * i]);
        return hint_low16_max(s, tested);
    }
    case hint_cond_eq2_in:
    case hint_cond_eq2_not_in: {
        if (n < 5 || !hint_pairs_hold(s, a, 2, time)) return std::nullopt;
        const std::optional<bool> among = hint_value_among(s, a, 4, time);
        if (!among || *among != (kind == hint_cond_eq2_in)) return std::nullopt;
        // The time gathered above is dropped; this kind is rated by the low 16 bits of its three
        // facts.
        return hint_low16_max(s, {a[0], a[2], a[4]});
    }
    default: return std::nullopt;
    }
}

void hint_refresh_facts(AidsContext& p) {
    HintState& s = *p.hints;
    // The step number differs at each step, so this fact always carries the newest time.
    hint_set_fact(p, hint_fact_step, hint_now(p));
    for (int32_t id : mirrored_params) hint_set_fact(p, id, doc_get_param(p.doc, id));
    hint_set_fact(p, hint_fact_work_phase, hint_work_phase(p.doc));
    hint_set_fact(p, hint_fact_text_window_open, p.registry.tw_inst.empty() ? 0 : 1);
    hint_set_fact(p, hint_fact_icon_flag, 0);
    // A goal of 0 sets the length to 0. A negative goal, one beyond 16 bits or one without content
    // leaves the fact at its last value.
    const int32_t goal = doc_get_param(p.doc, param_goal_object);
    if (goal > 0) {
        if (goal <= 0xFFFF)
            if (std::optional<std::string> content = doc_get_object_content(p, uint16_t(goal)))
                hint_set_fact(p, hint_fact_goal_text_length, int32_t(content->size()));
    } else if (goal == 0) {
        hint_set_fact(p, hint_fact_goal_text_length, 0);
    }
    hint_set_fact(p, hint_fact_elaborate_pending, s.elaborate_on.empty() ? 0 : 1);
    hint_set_fact(p, hint_fact_skill_level, s.settings.skill);
    if (std::optional<CurrentDocument> doc = file_current_document(p)) {
        // Both folders get a closing slash and lower-case ASCII letters first, so "/Apps/Vp" and
        // "/apps/vp/" count as the same. Without a current document the fact keeps its last value.
        const bool same = ascii_lower(hint_with_slash(doc->dir)) == ascii_lower(hint_with_slash(file_program_dir_path(p, "")));
        hint_set_fact(p, hint_fact_system_file, same ? 1 : 0);
    }
}

void hint_step(AidsContext& p) {
    HintState& s = *p.hints;
    const std::vector<int32_t> setting = file_get_setting_list(p, "Hint", {0, 1, 0, 0, 0, 0});
    // Six numbers are required although four are used. A setting of another length ends the step
    // before the clock moves.
    if (setting.size() != 6) return;
    s.settings = HintSettingsRec{setting[0], setting[1], setting[2], setting[3]};
    const int32_t now = hint_now(p) + 1;
    // The clock moves before the refresh, so a fact that changed since the last step is stamped
    // with this one.
    s.now = now;
    s.hot.clear();
    hint_refresh_facts(p);
    hint_rearm(p, now);
    // A lower class is tried only when those above it matched nothing. A rule of class 2 about a
    // fresh change therefore cannot displace one of class 3 about an old change.
    hint_match_class(p, 3);
    if (s.hot.empty()) hint_match_class(p, 2);
    if (s.hot.empty()) hint_match_class(p, 1);
    int32_t newest = -32767;
    for (const HintRuleTime& h : s.hot.each()) newest = std::max(newest, h.time);
    hint_fire(p, newest, now);
}

// ---- responses

std::optional<int32_t> hint_parse_int(const std::string& text) {
    if (std::optional<int32_t> n = hint_to_int(text)) return n;
    msgbox_note(text + " is not an integer");
    return std::nullopt;
}

void hint_log_answer(AidsContext& p, int32_t rule_no, int32_t answer) {
    HintState& s = *p.hints;
    // One answer is kept for each rule, and the latest stands first in the table; the two
    // functions for the answers list build on that order.
    s.answers.remove_all([rule_no](const HintAnswerRec& a) { return a.rule_no == rule_no; });
    s.answers.prepend(HintAnswerRec{rule_no, answer});
}

std::string hint_answer_text(int32_t action, const std::string& detail, int32_t answer) {
    switch (action) {
    case hint_action_choice: {
        const std::vector<std::string> lines = hint_lines_of(detail);
        // The answer is an index into the same split of detail that hint_respond offered, so both
        // must split it alike.
        if (answer >= 0 && size_t(answer) < lines.size()) return lines[size_t(answer)];
        return {};
    }
    case hint_action_number: return std::to_string(answer);
    // An answer of 2, logged for Cancel, is shown as an empty text.
    case hint_action_yes_no: return answer == 1 ? "Yes" : answer == 0 ? "No" : "";
    default: return {};
    }
}

void hint_respond(AidsContext& p, int32_t rule_no) {
    const HintRule* found = hint_rule(p, rule_no);
    if (!found) return;
    // A copy, so the rule stays usable whatever happens to the table while a box is open.
    const HintRule r = *found;
    HintState& s = *p.hints;
    const auto ends_with_l = [](const std::string& name) {
        return name.size() >= 2 && name.compare(name.size() - 2, 2, ".l") == 0;
    };
    if (r.action == hint_action_hint) {
        // For a plain hint the target is not a fact but tells how to read detail: as a question
        // topic, a checklist file or a message.
        switch (r.target) {
        case hint_detail_none: msgbox_note("No detail available"); return;
        case hint_detail_questions:
            doc_set_value(p, value_question_topic, r.detail);
            if (ShellService* shell = p.services.shell) shell->app_send_menu_command(mid_questions);
            return;
        case hint_detail_checklist:
            if (ends_with_l(r.detail) && s.open_checklist) s.open_checklist(r.detail);
            return;
        case hint_detail_message: msgbox_note(r.detail); return;
        default: return;
        }
    }
    switch (r.action) {
    case hint_action_yes_no: {
        const int a = msgbox_ask("Vornpad", r.text, MsgIcon::question, MsgButtons::yes_no_cancel);
        const int32_t answer = a == msg_answer_yes ? 1 : a == msg_answer_no ? 0 : 2;
        hint_log_answer(p, r.rule_no, answer);
        // Cancel is logged as an answer, but the fact keeps its value.
        if (answer != 2) hint_set_fact(p, r.target, answer);
        return;
    }
    case hint_action_number: {
        const int32_t current = hint_fact_value(p, r.target);
        const std::optional<std::string> typed = input_box_string(r.text, r.detail, std::to_string(current));
        // Closing the box or typing something that is no integer leaves both the log and the fact
        // as they were.
        if (!typed) return;
        const std::optional<int32_t> n = hint_parse_int(*typed);
        if (!n) return;
        hint_log_answer(p, r.rule_no, *n);
        hint_set_fact(p, r.target, *n);
        return;
    }
    case hint_action_choice: {
        const std::vector<std::string> items = hint_lines_of(r.detail);
        const std::optional<int32_t> at = input_box_choice(r.text, items, hint_fact_value(p, r.target));
        if (!at || *at < 0 || size_t(*at) >= items.size()) return;
        hint_log_answer(p, r.rule_no, *at);
        hint_set_fact(p, r.target, *at);
        // The log and the fact hold the index, while the chosen text is queued for a later rule
        // that asks the user to elaborate on it.
        s.elaborate_on.append(items[size_t(*at)]);
        return;
    }
    case hint_action_random_line:
        if (ends_with_l(r.detail) && s.open_checklist) s.open_checklist(r.detail);
        return;
    case hint_action_elaborate:
        if (s.open_answers) s.open_answers();
        return;
    default: return;
    }
}

std::vector<std::string> hint_answers_lines(const AidsContext& p) {
    std::vector<std::string> lines;
    for (const HintAnswerRec& a : p.hints->answers.each()) {
        const HintRule* r = hint_rule(p, a.rule_no);
        if (!r) continue;
        // The table has the newest answer first, and inserting at the front turns that round: the
        // oldest answer becomes the top line.
        lines.insert(lines.begin(), r->text + ": [" + hint_answer_text(r->action, r->detail, a.answer) + "]");
    }
    return lines;
}

// Finds the rule behind a row of hint_answers_lines. It skips the same answers, those without a
// rule, and reverses the order: with 30, 20, 10 stored newest first, row 0 is index 3 - 1 - 0 = 2,
// rule 10.
std::optional<int32_t> hint_answers_rule_at(const AidsContext& p, int32_t position) {
    std::vector<int32_t> newest_first;
    for (const HintAnswerRec& a : p.hints->answers.each())
        if (hint_rule(p, a.rule_no)) newest_first.push_back(a.rule_no);
    const int32_t n = int32_t(newest_first.size());
    if (position < 0 || position >= n) return std::nullopt;
    return newest_first[size_t(n - 1 - position)];
}

void hint_delete_rule(AidsContext& p, int32_t rule_no) {
    HintState& s = *p.hints;
    s.rules.remove_all([rule_no](const HintRule& r) { return r.rule_no == rule_no; });
    // The answers go with the rule, since their text is made from it. A record in s.fired may
    // remain; hint_rearm passes over it once the rule is gone.
    s.answers.remove_all([rule_no](const HintAnswerRec& a) { return a.rule_no == rule_no; });
}

}  // namespace vp

/*
 * Reads the question file into the shared QuestState and picks questions from it, either as the
 * filtered lines of the dialog or as one random question. Both ways go through quest_passes for
 * the categories and quest_fill_blank for the subject, but only quest_listed adds an article and
 * upper case. quest_listed works on whatever quest_load left in the table, while
 * quest_random_question loads the file itself at each call.
 */
#include "aids/questions.h"

#include "aids/context.h"
#include "aids/hint_state.h"
#include "files/settings.h"
#include "formats/data_limits.h"
#include "store/params.h"
#include "util/errors.h"
#include "util/paths.h"
#include "util/random.h"

namespace vp {

namespace {

constexpr size_t quest_category_digits = 6;

// Changes ASCII letters only; the bytes of other characters pass through as they are.
std::string quest_upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

// A code of exactly six characters has no tag. "010000(P)" gives "(P)", which is what the filter
// word of "(P) Plus" finds.
std::string quest_tag_of(const std::string& code) { return code.size() > quest_category_digits ? code.substr(quest_category_digits) : ""; }

}  // namespace

std::vector<std::string> quest_filter_entries() {
    return {"", "Where", "What", "When", "How", "Why", "Who", "(P) Plus", "(M) Minus", "(I) Interesting"};
}

std::string quest_file_path(const AidsContext& p) {
    const std::string value = file_normalize_name(file_get_setting_string(p, "Question", "question.kba"));
    if (file_is_absolute(value)) return value;
    return file_program_read_path(p, value);
}

void quest_load(AidsContext& p) {
    QuestState& q = *p.quest;
    q.questions.clear();
    const std::string path = quest_file_path(p);
    try {
        QuestionSection::consult(path, [&q](QuestionRec&& r) { q.questions.append(std::move(r)); },
                                 data_limit_knowledge);
    } catch (const FactError& e) {
        // Records are appended while the file is still being parsed, so a failure half way through
        // leaves some in the table; they are dropped here.
        q.questions.clear();
        dlgs_file_error("Loading %s", path, e);
    }
}

bool quest_code_valid(std::string_view code) {
    if (code.size() < quest_category_digits) return false;
    for (size_t i = 0; i < quest_category_digits; ++i)
        if (code[i] < '0' || code[i] > '9') return false;
    return true;
}

bool quest_passes(std::string_view code, uint32_t mask) {
    // The digits are checked before question_category_bits gets the code, and a malformed code
    // fails even with mask 0.
    if (!quest_code_valid(code)) return false;
    return mask == 0 || (question_category_bits(code) & mask) != 0;
}

std::string quest_fill_blank(std::string_view question, std::string_view subject) {
    const size_t at = question.find("%s");
    if (at == std::string_view::npos) return std::string(question);
    std::string out(question.substr(0, at));
    out.append(subject);
    // Steps over the two characters of "%s". A "%s" inside the subject stays as it is, since only
    // the question was searched.
    out.append(question.substr(at + 2));
    return out;
}

std::string quest_article(int32_t article, std::string_view subject) {
    if (article == 2) return "the ";
    if (article != 1) return "";
    const char first = subject.empty() ? '\0' : subject.front();
    // The first letter decides, not the sound: "apple" gets "an ", "hour" gets "a ", and so does
    // an empty subject.
    return std::string_view("aeiouAEIOU").find(first) != std::string_view::npos && first != '\0' ? "an " : "a ";
}

std::string quest_filter_word(std::string_view text) {
    if (text.empty()) return " ";
    return std::string(text.substr(0, text.find(' ')));
}

std::vector<std::string> quest_listed(const AidsContext& p, const std::string& subject, int32_t article,
                                      uint32_t mask, const std::string& filter_text) {
    const std::string s = subject.empty() ? std::string(quest_unknown_subject) : subject;
    const std::string filled = quest_article(article, s) + quest_upper(s);
    const std::string word = quest_filter_word(filter_text);
    std::vector<std::string> out;
    for (const QuestionRec& q : p.quest->questions.each()) {
        if (!quest_passes(q.code, mask)) continue;
        const std::string line = quest_fill_blank(q.question, filled);
        // The tag is joined on for the search only; the line goes out without it.
        if ((line + quest_tag_of(q.code)).find(word) != std::string::npos) out.push_back(line);
    }
    return out;
}

std::string quest_random_question(AidsContext& p) {
    quest_load(p);
    std::string subject = doc_get_value(p.doc, value_question_topic);
    if (subject.empty()) subject = quest_unknown_subject;
    const uint32_t mask = uint32_t(doc_get_param(p.doc, param_questions_display)) & 0xFFFFu;
    std::vector<std::string> candidates;
    for (const QuestionRec& q : p.quest->questions.each())
        if (quest_passes(q.code, mask)) candidates.push_back(quest_fill_blank(q.question, subject));
    std::string chosen;
    if (!candidates.empty()) chosen = candidates[size_t(util_random(int32_t(candidates.size())))];
    // An open dialog lists from this same table, so it is emptied only when none is open.
    if (!p.quest->dialog_open) p.quest->questions.clear();
    return chosen;
}

}  // namespace vp

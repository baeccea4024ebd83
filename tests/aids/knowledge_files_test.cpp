// The knowledge files shipped in data/, read through the program's own
// readers: the checklist index names every line file the advice draws
// from, the lists drawn at random have lines to draw, the questions carry
// their category digits, and every Insert Text item has its description.
#include <gtest/gtest.h>

#include <set>

#include "aids/checklist_files.h"
#include "formats/whole_file.h"

namespace vp {
namespace {

const std::string data_dir = VORNPAD_DATA_DIR;

// e_(Type, Text): an item of the Insert Text lists.
struct InsertItemRec {
    static constexpr std::string_view fact_name = "e_";
    int32_t type = 0;
    std::string text;
    auto fields() { return std::tie(type, text); }
    auto fields() const { return std::tie(type, text); }
};

std::vector<std::string> lines_of(const std::string& name) {
    return clist_split_lines(read_whole_file(data_dir + "/" + name));
}

TEST(ShippedKnowledge, EveryLineFileTheAdviceNamesExistsAndIsIndexed) {
    std::vector<ClistIndexRec> entries;
    std::vector<ClistTopicRec> topics;
    struct Sink {
        std::vector<ClistIndexRec>& e;
        std::vector<ClistTopicRec>& t;
        void operator()(ClistIndexRec&& r) { e.push_back(std::move(r)); }
        void operator()(ClistTopicRec&& r) { t.push_back(std::move(r)); }
    };
    ClistIndexSection::consult(data_dir + "/clist.kba", Sink{entries, topics});
    EXPECT_EQ(topics.size(), 16u);
    std::set<std::string> files, descriptions;
    for (const ClistIndexRec& r : entries) {
        EXPECT_TRUE(files.insert(r.file).second) << r.file;
        EXPECT_TRUE(descriptions.insert(r.description).second) << r.description;
        EXPECT_NE(r.topics, 0) << r.file;
    }
    for (const ClistIndexRec& r : entries) {
        // The first line of a checklist is its heading: its description.
        const std::vector<std::string> lines = lines_of(r.file);
        ASSERT_FALSE(lines.empty()) << r.file;
        EXPECT_EQ(lines.front(), r.description) << r.file;
        for (const std::string& l : lines) {
            EXPECT_FALSE(l.empty()) << r.file;
            // A bracketed line leads to a checklist of the index.
            if (l.front() == '[') EXPECT_TRUE(descriptions.count(*clist_link_description(l))) << r.file << ": " << l;
        }
    }
    const char* advised[] = {"proverb.l", "quote.l",   "goal.l",    "bluehat.l", "yellhat.l", "redhat.l",
                             "greenhat.l", "whitehat.l", "blackhat.l", "manual.l",  "diagram.l", "ldiagram.l",
                             "summary.l", "problem.l", "motive.l",  "synectic.l", "w5h.l"};
    for (const char* f : advised) EXPECT_TRUE(files.count(f)) << f << " is not in the index";
    for (const char* f : {"essay.l", "report.l", "thesis.l", "present.l", "decision.l"})
        EXPECT_TRUE(files.count(f)) << f;
    // Lines drawn at random: a heading and at least two lines to draw.
    for (const char* f : {"proverb.l", "quote.l", "bluehat.l", "yellhat.l", "redhat.l", "greenhat.l", "whitehat.l",
                          "blackhat.l"})
        EXPECT_GE(lines_of(f).size(), 3u) << f;
}

TEST(ShippedKnowledge, QuestionsCarrySixCategoryDigitsAndAtMostOneBlank) {
    std::vector<QuestionRec> questions;
    QuestionSection::consult(data_dir + "/question.kba", [&](QuestionRec&& q) { questions.push_back(std::move(q)); });
    EXPECT_GE(questions.size(), 80u);
    int per_category[6] = {};
    for (const QuestionRec& q : questions) {
        ASSERT_GE(q.code.size(), 6u) << q.question;
        for (size_t i = 0; i < 6; ++i) EXPECT_TRUE(q.code[i] >= '0' && q.code[i] <= '9') << q.code;
        const uint32_t bits = question_category_bits(q.code);
        for (int i = 0; i < 6; ++i) per_category[i] += (bits >> i) & 1;
        const size_t blank = q.question.find("%s");
        const std::string rest = blank == std::string::npos ? q.question : q.question.substr(blank + 2);
        EXPECT_EQ(rest.find('%'), std::string::npos) << q.question;
    }
    for (int i = 0; i < 6; ++i) EXPECT_GE(per_category[i], 10) << "category " << i + 1;
}

TEST(ShippedKnowledge, EveryInsertItemHasItsTextAndADescription) {
    std::vector<InsertItemRec> items;
    FactSection<InsertItemRec>::consult(data_dir + "/insert.kba", [&](InsertItemRec&& e) { items.push_back(e); });
    std::set<std::string> heads;
    for (const InsertItemRec& e : items) {
        EXPECT_TRUE(e.type >= 1 && e.type <= 3) << e.text;
        const size_t blank = e.text.find(' ');
        ASSERT_NE(blank, std::string::npos) << e.text;
        heads.insert(e.text.substr(0, blank));
    }
    for (const char* h : {"+", "-", "*", "/", "^", "div", "mod", ">", "<", "=", "#", "&", "|", "not(", "sqrt(",
                          "fact(", "ln(", "log(", "exp(", "abs(", "int(", "round(", "random(", "cos(", "sin(", "tan(",
                          "arctan(", "max()", "min()", "sum()", "wtsum()", "sumwt()", "count()", "ave()", "var()",
                          "and()", "or()", "inv()", "J", "Xpos", "Ypos", "Size", "Pi", "DATE", "DATE/TIME"})
        EXPECT_TRUE(heads.count(h)) << h;
}

}  // namespace
}  // namespace vp

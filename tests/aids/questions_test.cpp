// The question lists: the question file, the filled blank, the filter and
// the random question.
#include <gtest/gtest.h>

#include "aids/hint_state.h"
#include "aids/questions.h"
#include "aids_fixture.h"
#include "store/params.h"

namespace vp::test {
namespace {

// Each test writes its own question.kba and, through load, has quest_load parse it into the
// program before it asks for a listing. A test that needs the file on disk but not in memory calls
// write alone. The seed is set in the constructor, so it holds before any test body runs.
class Questions : public AidsTest {
protected:
    Questions() { prog().hints->fixed_seed = 99; }
    void load(std::string_view text) {
        write("question.kba", text);
        quest_load(prog());
    }
};

// Six records, four of them usable: the fourth code has five characters and the fifth has a letter
// among its first six. A tag such as (P) may follow the six digits.
constexpr std::string_view sample =
    "q_(\"100000(P)\",\"Where did %s happen?\")\n"
    "q_(\"010000\",\"where is %s kept?\")\n"
    "q_(\"000100(M)\",\"What is near %s?\")\n"
    "q_(\"00010\",\"A short code\")\n"
    "q_(\"0a0100\",\"A letter in the code\")\n"
    "q_(\"000001\",\"Is it 100%s sure?\")\n";

TEST_F(Questions, ShortAndNonDigitCodesAreNeverListed) {
    load(sample);
    // Mask 0 and an empty filter hold nothing back, so 4 is the six records less the two with bad
    // codes.
    EXPECT_EQ(quest_listed(prog(), "x", 0, 0, "").size(), 4u);
    EXPECT_FALSE(quest_code_valid("00010"));
    EXPECT_FALSE(quest_code_valid("0a0100"));
    EXPECT_TRUE(quest_code_valid("000000tag"));
}

// The first digit of a code answers to bit 0 of the mask, the fourth to bit 3. 9 is 1 + 8, so
// codes 100000 and 000100 are listed while 010000 and 000001 are not.
TEST_F(Questions, TheMaskPicksCategories) {
    load(sample);
    // 9: Event and Place.
    EXPECT_EQ(quest_listed(prog(), "x", 0, 9, ""),
              (std::vector<std::string>{"Where did X happen?", "What is near X?"}));
}

// Article 1 gives "a" or "an" by the subject's first letter, 2 gives "the" and 0 gives none. An
// empty subject shows as four blanks in brackets and takes "a".
TEST_F(Questions, TheBlankTakesTheArticleAndTheSubjectInUpperCase) {
    load("q_(\"100000\",\"Tell about %s now\")\n");
    struct Case {
        std::string subject;
        int32_t article;
        std::string shown;
    };
    for (const Case& c : std::vector<Case>{{"apple", 1, "Tell about an APPLE now"},
                                           {"apple", 2, "Tell about the APPLE now"},
                                           {"apple", 0, "Tell about APPLE now"},
                                           {"", 1, "Tell about a [    ] now"},
                                           {"orange tree", 1, "Tell about an ORANGE TREE now"}})
        EXPECT_EQ(quest_listed(prog(), c.subject, c.article, 0, ""), std::vector<std::string>{c.shown}) << c.subject;
}

// The filter is cut at its first blank, so "(P) Plus" searches for "(P)", which stands in the code
// and not in the question. "Where" passes over "where is %s kept?" because of its small letter.
TEST_F(Questions, TheFilterWordIsCaseSensitiveAndReadsTheTag) {
    load(sample);
    EXPECT_EQ(quest_listed(prog(), "x", 0, 0, "(P) Plus"), std::vector<std::string>{"Where did X happen?"});
    EXPECT_EQ(quest_listed(prog(), "x", 0, 0, "Where"), std::vector<std::string>{"Where did X happen?"});
    EXPECT_EQ(quest_listed(prog(), "x", 0, 0, "(M) Minus"), std::vector<std::string>{"What is near X?"});
    EXPECT_EQ(quest_filter_word(""), " ");
    EXPECT_EQ(quest_filter_word("(I) Interesting"), "(I)");
}

// The subject is put in as plain text: a "%d" brought in by it is not read as a format, and a
// second "%s" stays as it is.
TEST_F(Questions, TheBlankIsReplacedLiterallyOnce) {
    EXPECT_EQ(quest_fill_blank("Is it 100%s sure? %s %d", "%d"), "Is it 100%d sure? %s %d");
    EXPECT_EQ(quest_fill_blank("No blank %d", "x"), "No blank %d");
}

TEST_F(Questions, AMalformedFileIsReportedAndLeavesNoQuestions) {
    // The second record breaks off after its code. The sound record before it is dropped too, so a
    // file is taken whole or not at all.
    load("q_(\"100000\",\"Fine %s\")\nq_(\"100000\"\n");
    EXPECT_TRUE(prog().quest->questions.empty());
    EXPECT_TRUE(shown("Loading " + path("question.kba")));
    EXPECT_EQ(quest_random_question(prog()), "");
}

TEST_F(Questions, OneMatchingQuestionIsAlwaysTheRandomOneAndNoneGivesEmpty) {
    // Written without load: quest_random_question has to read the file by itself, and the last
    // line of the test checks that it leaves the loaded list empty.
    write("question.kba", "q_(\"100000\",\"What about %s?\")\nq_(\"010000\",\"Thing %s\")\n");
    doc_set_param(prog(), param_questions_display, 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(quest_random_question(prog()), "What about [    ]?");
    // The random question shows the topic as it was typed, unlike the listing, which puts it in
    // upper case.
    doc_set_value(prog(), value_question_topic, "apple");
    EXPECT_EQ(quest_random_question(prog()), "What about apple?");
    // 4 is bit 2, the third category, and neither record has a digit set there.
    doc_set_param(prog(), param_questions_display, 4);
    EXPECT_EQ(quest_random_question(prog()), "");
    EXPECT_TRUE(prog().quest->questions.empty());
}

}  // namespace
}  // namespace vp::test

// The idea generator: templates over objects' lines, the counters, the
// filters and the list lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "aids/hint_state.h"
#include "aids/idea_generator.h"
#include "aids_fixture.h"
#include "store/access.h"
#include "store/edit.h"
#include "object_builder.h"

namespace vp::test {
namespace {

class IdeaGenerator : public AidsTest {
protected:
    // The generator takes its seed from the hint state, so that is where it is fixed.
    IdeaGenerator() { prog().hints->fixed_seed = 1234; }
    // The label is the name a template token refers to. With action 0 `text` holds the lines to
    // pick from; with action 1 it names a file that holds them.
    void object(uint16_t id, const std::string& label, const std::string& text, int32_t action = 0) {
        test::object(id).label(label).level(0).action(action, text).add_to(prog().doc);
    }
    std::vector<std::string> run(const std::string& tmpl, GenRunSettings s) { return gen_generate_lines(prog(), tmpl, s); }
    // Capitals and the repeated-word filter are switched off, so ideas come back as they were
    // built and none is dropped unless a test asks for it.
    GenRunSettings repeat(int32_t n) {
        GenRunSettings s;
        s.count = n;
        s.capitalize = false;
        s.no_repeats = false;
        return s;
    }
    void colours_and_shapes() {
        object(1, "Color", "red\nblue\n");
        object(2, "Shape", "circle\nsquare\n");
    }
};

TEST_F(IdeaGenerator, EachIdeaTakesOneColourAndOneShape) {
    colours_and_shapes();
    const std::vector<std::string> ideas = run("Color+Shape", repeat(4));
    ASSERT_EQ(ideas.size(), 4u);
    // Picks are random, so the test checks that each idea is one of the 2 x 2 combinations, not
    // that all four turn up.
    const std::set<std::string> possible = {"red circle", "red square", "blue circle", "blue square"};
    for (const std::string& idea : ideas) EXPECT_TRUE(possible.count(idea)) << idea;
}

TEST_F(IdeaGenerator, AStarredTokenKeepsItsPickForTheRun) {
    colours_and_shapes();
    const std::vector<std::string> ideas = run("*Color+Shape", repeat(5));
    ASSERT_EQ(ideas.size(), 5u);
    // The colour is the part before the first space; all later ideas must start with the same one.
    const std::string colour = ideas[0].substr(0, ideas[0].find(' '));
    for (const std::string& idea : ideas) EXPECT_EQ(idea.substr(0, idea.find(' ')), colour);
}

TEST_F(IdeaGenerator, HashTokensOfOneObjectDifferWithinAnIdea) {
    object(1, "Color", "red\nblue");
    // Two lines for two tokens leave only these two orders. Independent picks would soon give "red
    // red" or "blue blue" in 20 ideas.
    for (const std::string& idea : run("#Color+#Color", repeat(20)))
        EXPECT_TRUE(idea == "red blue" || idea == "blue red") << idea;
}

TEST_F(IdeaGenerator, SequentialModeCountsLikeAnOdometer) {
    object(1, "A", "A1\nA2");
    object(2, "B", "B1\nB2\nB3");
    GenRunSettings s = repeat(7);
    s.sequential = true;
    // The leftmost token turns fastest: A moves at each idea, B only when A wraps. After 2 x 3 = 6
    // ideas the seventh starts over.
    const std::vector<std::string> expected = {"A1 B1", "A2 B1", "A1 B2", "A2 B2", "A1 B3", "A2 B3", "A1 B1"};
    EXPECT_EQ(run("A+B", s), expected);
    // The same result again, because the counters start afresh with each run.
    EXPECT_EQ(run("A+B", s), expected);
}

TEST_F(IdeaGenerator, TokensNamingNoObjectStandForThemselves) {
    // The plus becomes a space and the star is dropped, while the hash of an unknown name stays in
    // the text.
    EXPECT_EQ(run("*word+#name+plain", repeat(1)), std::vector<std::string>{"word #name plain"});
}

TEST_F(IdeaGenerator, AnEndlessLoopEndsAfterItsPasses) {
    object(1, "A", "B");
    object(2, "B", "A");
    const std::vector<std::string> ideas = run("A", repeat(2));
    ASSERT_EQ(ideas.size(), 2u);
    // A and B replace each other without end, so what remains is whichever the last allowed pass
    // left.
    EXPECT_TRUE(ideas[0] == "A" || ideas[0] == "B");
}

// S, whose line is "S+S", doubles the idea at every pass: the run ends,
// once, with a message and the ideas made before, instead of filling the
// memory.
TEST_F(IdeaGenerator, AnIdeaThatGrowsTooLongEndsTheRunWithAMessage) {
    // Ten such passes would make 1024 words out of one, while "go+T" below would have reached 11.
    object(1, "S", "S+S");
    object(2, "Color", "red\nblue");
    EXPECT_TRUE(run("S", repeat(200)).empty());
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{std::string(gen_too_long_message)});
    // A line that grows by a word at every pass stays below the bound.
    object(3, "T", "go+T");
    const std::vector<std::string> ideas = run("T+Color", repeat(3));
    ASSERT_EQ(ideas.size(), 3u);
    EXPECT_EQ(ideas[0].substr(0, 9), "go go go ");
    // Still the one message from S, so the run over T added none.
    EXPECT_EQ(boxes().texts().size(), 1u);
}

// However many stars stand before one word, the tokens share one pick for
// the run; a line of 100,000 stars is no deeper to expand than one.
TEST_F(IdeaGenerator, StarredTokensShareOnePickWhateverTheirNumberOfStars) {
    object(1, "Color", "red\nblue\ngreen\nyellow");
    object(2, "Stars", std::string(100000, '*') + "Color");
    for (const std::string& idea : run("Stars+*Color+**Color", repeat(10))) {
        const std::string first = idea.substr(0, idea.find(' '));
        // With green picked, for example, the idea must read "green green green". Stars from a
        // template and stars from an object's line count alike.
        EXPECT_EQ(idea, first + " " + first + " " + first);
    }
}

TEST_F(IdeaGenerator, SourceLinesKeepInnerEmptyLinesOnly) {
    // Empty lines at both ends are dropped, but the one between red and blue stays and can be
    // picked.
    EXPECT_EQ(gen_source_lines("\n\nred\n\nblue\n\n"), (std::vector<std::string>{"red", "", "blue"}));
    EXPECT_EQ(gen_source_lines("a\r\nb\r\n"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(gen_source_lines("\n\n").empty());
}

// The comparison is by case and looks inside words: "Red red" passes, while "a banana split" fails
// because "a" occurs in "banana". In "one, two, three" only the comma comes back, and that is
// enough to fail.
TEST_F(IdeaGenerator, RepeatedWords) {
    struct Case {
        std::string text;
        bool passes;
    };
    for (const Case& c : std::vector<Case>{{"red red", false},
                                           {"Red red", true},
                                           {"a banana split", false},
                                           {"one, two, three", false},
                                           {"red circle", true},
                                           {"1.5e3 and 1.5e3 ", false}})
        EXPECT_EQ(gen_no_repeated_words(c.text), c.passes) << c.text;
}

TEST_F(IdeaGenerator, Filters) {
    EXPECT_TRUE(gen_contains_any("red;blue", "Big BLUE box"));
    // The blank after the semicolon belongs to the piece, so " blue" is not found at the very
    // start of "blue box" but is found in "a blue box". Case, in contrast, is ignored.
    EXPECT_FALSE(gen_contains_any("red; blue", "blue box"));
    EXPECT_TRUE(gen_contains_any("red; blue", "a blue box"));
    // A blank filter lets everything through.
    EXPECT_TRUE(gen_contains_any(" ", "anything"));
    EXPECT_TRUE(gen_contains_any("red;", "red box"));
    EXPECT_FALSE(gen_contains_any("red;", "blue box"));
    // An empty piece is ignored, not a match for every idea.
    EXPECT_FALSE(gen_contains_any(";;red", "blue box"));
    // Pieces match inside words, so "bored" is skipped for its "red".
    EXPECT_FALSE(gen_skip_passes("red", "bored"));
    EXPECT_TRUE(gen_skip_passes("red", "blue"));
    EXPECT_TRUE(gen_skip_passes(";", "blue"));
}

TEST_F(IdeaGenerator, CapitalizedPartsOfAnIdea) {
    EXPECT_EQ(gen_idea_lines("red circle|small", true), (std::vector<std::string>{"Red circle", "  Small"}));
    // Each part after a bar gets an indent of two spaces in place of its own leading blanks. A bar
    // at the end still gives a line, made of the indent alone.
    EXPECT_EQ(gen_idea_lines("red circle|   small|", false), (std::vector<std::string>{"red circle", "  small", "  "}));
}

TEST_F(IdeaGenerator, RejectedIdeasAreNotShown) {
    colours_and_shapes();
    GenRunSettings s = repeat(6);
    s.skip = "red";
    for (const std::string& idea : run("Color+Shape", s)) EXPECT_EQ(idea.find("red"), std::string::npos);
    // Emptied so that only the repeated-word filter can reject "red red". All six tries fail, and
    // the run ends with no ideas instead of trying on.
    s.skip.clear();
    s.no_repeats = true;
    object(3, "Twice", "red red");
    EXPECT_TRUE(run("Twice", s).empty());
}

TEST_F(IdeaGenerator, AMissingTextFileIsReportedOncePerRun) {
    object(1, "Words", "missing-words.txt", 1);
    const std::vector<std::string> ideas = run("Words+Words+Words", repeat(3));
    // A token whose file is missing stands for the file name. Nine tokens are expanded here, yet
    // the message may appear once only.
    EXPECT_EQ(ideas, std::vector<std::string>(3, "missing-words.txt missing-words.txt missing-words.txt"));
    const std::vector<std::string> texts = boxes().texts();
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.rfind("Finding missing-words.txt", 0) == 0; }),
              1);
}

TEST_F(IdeaGenerator, AnAttachedTextFileGivesItsLines) {
    // An idea with a carriage return left on it, or an empty one from the final line end, would
    // fail the comparison.
    write("words.txt", "alpha\r\nbeta\r\ngamma\r\n");
    object(1, "Words", path("words.txt"), 1);
    for (const std::string& idea : run("Words", repeat(5)))
        EXPECT_TRUE(idea == "alpha" || idea == "beta" || idea == "gamma") << idea;
}

}  // namespace
}  // namespace vp::test

// The word data shipped with the program: the word list keeps the layout
// the index needs, and the dictionaries made of it accept and refuse the
// words they should, in both languages.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "formats/whole_file.h"
#include "store/document.h"
#include "test_support.h"
#include "util/context.h"
#include "words/spell_check.h"
#include "words/spell_dictionary.h"
#include "words/word_index.h"

namespace vp {
namespace {

std::string data(const std::string& name) { return std::string(VORNPAD_DATA_DIR) + "/" + name; }

// Walks the word list group by group, each line being one group, and then checks the other two
// files by counting in their text.
TEST(ShippedWordData, TheWordListKeepsItsLayout) {
    const std::string text = read_whole_file(data("spell.txt"));
    // With a line end after the last group too, the loop below stops exactly at the end of the
    // text.
    ASSERT_TRUE(text.ends_with("\r\n"));
    // Two capitals, then entries each led by one blank, then a closing blank, as in "AB ase andon
    // ". An entry is searched for with a blank on both sides, so the last one needs the closing
    // blank to be found.
    const std::regex group("[A-Z]{2}( [^ A-Z\r\n]+)* ");
    std::set<std::string> keys;
    size_t at = 0, groups = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        // Stops the test, since npos + 2 wraps round to 1 and the loop would start over without
        // end.
        ASSERT_NE(end, std::string::npos);
        const std::string line = text.substr(at, end - at);
        EXPECT_TRUE(std::regex_match(line, group)) << "group at byte " << at << ": " << line.substr(0, 20);
        const std::string key = line.substr(0, 2);
        EXPECT_TRUE(keys.insert(key).second) << key << " twice";
        // The index takes the first place where the key's capitals stand, so an earlier occurrence
        // would give the group a wrong offset.
        EXPECT_EQ(text.find(key), at) << key << " stands earlier than its group";
        at = end + 2;
        ++groups;
    }
    // Groups beyond this number are left out of the index, and their words would be refused.
    EXPECT_LE(groups, spell_index_max_groups);
    // The whole-word groups of the two languages begin no word.
    EXPECT_TRUE(keys.contains("QZ"));
    EXPECT_TRUE(keys.contains("QX"));

    const std::string common = read_whole_file(data("comwords.txt"));
    EXPECT_TRUE(common.ends_with("\n"));
    // A common word is matched together with the "\n" after it; a "\r" between them would keep it
    // from matching.
    EXPECT_EQ(common.find('\r'), std::string::npos);
    const auto lines = std::count(common.begin(), common.end(), '\n');
    EXPECT_GE(lines, 150);
    EXPECT_LE(lines, 300);

    const std::string rules = read_whole_file(data("root.kba"));
    // Counts places in the text, not parsed rules.
    const auto count = [&rules](const std::string& name) {
        size_t n = 0;
        for (size_t i = rules.find(name); i != std::string::npos; i = rules.find(name, i + 1)) ++n;
        return n;
    };
    // The rule with an empty ending accepts a word just as it is listed; without it only words
    // with an ending would be found.
    EXPECT_NE(rules.find("e_(\"\",\"\")"), std::string::npos);
    EXPECT_GE(count("e_("), 20u);
    EXPECT_LE(count("e_("), 30u);
    EXPECT_GE(count("b_("), 12u);
    EXPECT_LE(count("b_("), 15u);
    EXPECT_EQ(count("lang_para_("), 2u);
    EXPECT_EQ(count("prev_word_(\"\")"), 1u);
}

// The shipped files are only read, while the index and the custom dictionary, which the program
// may write, lie in the test's own directory.
class ShippedDictionaries : public test::ContextTest<UtilContext> {
protected:
    int32_t language = 0;
    SpellDictionary dict{{data("spell.txt"), path("spell.kba"), data("root.kba"), data("comwords.txt"),
                          path("custdict.kba")},
                         [this] { return language; }};
};

TEST_F(ShippedDictionaries, AcceptAndRefuseTheSampleWords) {
    struct Case { std::string_view text; int32_t language; bool accepted; };
    const Case cases[] = {
        {"abandons", 0, true}, {"don't", 0, true}, {"realize", 0, true}, {"realise", 1, true},
        {"colors", 0, true}, {"colours", 1, true}, {"abandoned", 1, true}, {"happily", 0, true},
        {"teh", 0, false}, {"recieve", 0, false}, {"teh", 1, false}, {"recieve", 1, false},
        {"realise", 0, false}, {"realize", 1, false},
    };
    for (const Case& c : cases) {
        if (c.language != language) {
            // The rules and whole words in memory belong to the language they were loaded for, so
            // the dictionary is unloaded and the next check loads it anew.
            language = c.language;
            dict.spell_dictionary(spell_unload);
        }
        // The blanks make the text long enough to be read: "teh" alone has three characters, and a
        // text of four or fewer is not checked.
        const SpellReport r = spell_next_error(dict, 1, std::string("  ") + std::string(c.text) + "  ");
        EXPECT_EQ(r.code == spell_code_end, c.accepted) << c.text << " language " << c.language << ": " << r.word;
    }
    EXPECT_TRUE(boxes().shown.empty());
}

// The Analyzer's sample is written in the language of the default word
// list: the Analyzer's Spell Error list of its texts is empty.
TEST_F(ShippedDictionaries, TheAnalyzerSampleHasNoWordTheDefaultListRefuses) {
    Document doc;
    doc.read_text(read_whole_file(data("analyzer.vrn")));
    // An empty document would give an empty text, and the test would pass without checking a word.
    ASSERT_FALSE(doc.j.empty());
    std::string text;
    // The line breaks keep the last word of one text from joining the first of the next.
    for (const JRec& j : doc.j.to_vector()) text += j.id_text + "\n" + j.ext + "\n\n";
    const std::optional<std::vector<std::string>> refused =
        index_words(index_unknown_words, text, data("comwords.txt"),
                    [this](std::string_view word) { return dict.spell_check_word(word); });
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, std::vector<std::string>{});
}

}  // namespace
}  // namespace vp

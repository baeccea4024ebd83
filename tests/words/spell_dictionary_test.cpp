#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include <string>
#include <vector>

#include "formats/whole_file.h"
#include "test_support.h"
#include "util/context.h"
#include "util/paths.h"
#include "words/spell_dictionary.h"
#include "words/spell_fixture.h"

namespace vp {
namespace {

using test::SpellDictionaryTest;
using test::fixture_words;

TEST_F(SpellDictionaryTest, IndexNamesEachGroupsByteOffsetAndLength) {
    write("spell.txt", "AA a b \r\nAB ase andon \r\nAC e \r\n");
    dict.spell_dictionary(spell_load);
    EXPECT_EQ(dict.index().to_vector(), (std::vector<SpellIndexRec>{{"ac", 24, 5}, {"ab", 9, 13}, {"aa", 0, 7}}));
    EXPECT_EQ(read("spell.kba"), "i_(\"ac\",24,5)\r\ni_(\"ab\",9,13)\r\ni_(\"aa\",0,7)\r\n");
    EXPECT_EQ(dict.spell_read_slice(9, 13), "AB ase andon ");
    // Reads are clamped to the file.
    EXPECT_EQ(dict.spell_read_slice(24, 500), "AC e \r\n");
    EXPECT_EQ(dict.spell_read_slice(4000, 5), "");
    EXPECT_EQ(dict.spell_read_slice(0, -3), "");
}

TEST_F(SpellDictionaryTest, AKeyWhoseCapitalsStandEarlierIsIndexedThere) {
    write("spell.txt", "AA xBCx \r\nBC b \r\n");
    dict.spell_dictionary(spell_build_index);
    EXPECT_EQ(dict.spell_index_lookup("bc"), (std::vector<SpellIndexRec>{{"bc", 4, 11}}));
}

TEST_F(SpellDictionaryTest, OnlyTheFirstGroupsInKeyOrderAreIndexed) {
    std::string text;
    for (char c1 = 'K'; c1 >= 'A'; --c1)
        for (char c2 = 'A'; c2 <= 'Z'; ++c2) text += std::string{c1, c2} + " a \r\n";
    write("spell.txt", text);  // 286 groups, written from K down
    dict.spell_dictionary(spell_build_index);
    EXPECT_EQ(dict.index().size(), spell_index_max_groups);
    EXPECT_EQ(dict.index().last()->key, "aa");
    EXPECT_EQ(dict.index().first()->key, "jq");  // the 251st key
    // Offsets beyond 64 KB are not needed here, but none wraps.
    EXPECT_EQ(dict.spell_index_lookup("aa").at(0).offset, text.find("AA"));
}

TEST_F(SpellDictionaryTest, GroupsBeyondTheFirst64KBAreFound) {
    const std::string first = "AA " + std::string(70000, 'x') + " \r\n";
    write("spell.txt", first + "AB andon \r\n");
    EXPECT_TRUE(dict.spell_check_word("abandons"));
    EXPECT_EQ(dict.spell_index_lookup("ab").at(0).offset, first.size());
}

TEST_F(SpellDictionaryTest, TheIndexIsRebuiltWhenMissingEmptyOrOlderThanTheWordList) {
    dict.spell_dictionary(spell_load);
    ASSERT_TRUE(QFile::exists(QString::fromStdString(path("spell.kba"))));
    EXPECT_TRUE(dict.spell_check_word("abandon"));

    // An older index is read no more: the group moved.
    dict.spell_dictionary(spell_unload);
    write("spell.txt", std::string("QZ x \r\n") + std::string(fixture_words));
    age("spell.kba", 600);
    EXPECT_TRUE(dict.spell_check_word("abandon"));
    EXPECT_EQ(dict.spell_index_lookup("ab").at(0).offset, 7u);

    for (std::string_view kba : {std::string_view(""), std::string_view("i_(\"ab\",0,4)\r\nx_(1)\r\n")}) {
        dict.spell_dictionary(spell_unload);
        write("spell.kba", kba);  // empty, or with a record of another kind
        EXPECT_TRUE(dict.spell_check_word("abase")) << kba;
        EXPECT_EQ(dict.spell_index_lookup("ab").at(0).offset, 7u);
    }
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(SpellDictionaryTest, AWordListThatCannotBeReadLeavesTheIndexFileAsItWas) {
    dict.spell_dictionary(spell_build_index);
    const std::string before = read("spell.kba");
    ASSERT_FALSE(before.empty());
    QFile::remove(QString::fromStdString(path("spell.txt")));
    SpellDictionary other(files(), [] { return 0; });
    other.spell_dictionary(spell_build_index);
    EXPECT_EQ(read("spell.kba"), before);
    EXPECT_EQ(loading_reports("spell.txt"), 1);
}

TEST_F(SpellDictionaryTest, WordCheck) {
    struct Case { std::string_view word; int32_t lang; bool accepted; };
    const Case cases[] = {
        {"l8r", 0, true}, {"ok", 0, true}, {"", 0, true},          // digits, short words
        {"the", 0, true}, {"bath", 0, false},                      // a line of the common words ends with it
        {"abandon", 0, true}, {"abandons", 0, true}, {"abase", 0, true}, {"abasex", 0, false},
        {"realise", 1, true}, {"realised", 1, true}, {"realise", 0, false}, {"realize", 0, true},
        {"colour", 1, true}, {"colour", 0, false}, {"colors", 0, true},  // the language's whole words
        {"eas", 0, true}, {"teaspoon", 0, true}, {"grep", 0, true},      // pieces of the custom dictionary
        {"unxy", 0, true}, {"unabandons", 0, true}, {"unzzz", 0, false},  // prefixes
        {"zzzq", 0, false},
    };
    for (const Case& c : cases) {
        if (c.lang != language) {
            language = c.lang;
            dict.spell_dictionary(spell_unload);
        }
        EXPECT_EQ(dict.spell_check_word(c.word), c.accepted) << c.word << " language " << c.lang;
    }
    EXPECT_EQ(dict.custom_words(), "\nteaspoon\ngrep");
}

// A word is tried once per place a prefix leaves off: one made of 50,000
// prefixes is checked without deep calls, and overlapping prefixes ("a" and
// "aa" both strip the start of "aaa...") no longer try every way of cutting
// the word, which doubled the time with every two more letters.
TEST_F(SpellDictionaryTest, PrefixesAreStrippedOncePerPlaceHoweverManyOrOverlapping) {
    write("root.kba", std::string(test::fixture_rules) + "b_(\"a\")\r\nb_(\"aa\")\r\n");
    const std::string as(64, 'a');
    struct Case { std::string word; bool accepted; };
    const Case cases[] = {
        {"unununabandons", true}, {"ununzzzq", false}, {"ununqz", true},  // the rest is shorter than 3
        {"aabandon", true}, {"aaaabase", true}, {"aazzzq", false}, {"unaaunabase", true},
        {as + "bandon", true}, {as + "qzq", false}, {as + "unqzq", false}, {as + "unqz", true},
        {[] { std::string w; for (int i = 0; i < 50000; ++i) w += "un"; return w + "qz"; }(), true},
        {[] { std::string w; for (int i = 0; i < 50000; ++i) w += "un"; return w + "zzzq"; }(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(dict.spell_check_word(c.word), c.accepted) << c.word.substr(0, 80);
}

TEST_F(SpellDictionaryTest, WithoutTheRuleOfTheWordItselfOnlyEndingsAreFound) {
    write("root.kba", "e_(\"s\",\"\")\r\n");
    EXPECT_FALSE(dict.spell_check_word("abandon"));
    EXPECT_TRUE(dict.spell_check_word("abandons"));
}

TEST_F(SpellDictionaryTest, TheLanguageReplacesTheRulesOfTheOtherLanguagesEndings) {
    const auto rules_of = [this] {
        std::vector<std::string> out;
        for (const SpellSuffixRule& r : dict.suffix_rules().each()) out.push_back(r.suffix + "/" + r.replacement);
        return out;
    };
    language = 1;
    dict.spell_dictionary(spell_load);
    EXPECT_EQ(rules_of(), (std::vector<std::string>{"/", "s/", "ise/", "ise/y", "ised/", "ised/y", "ises/", "ises/y",
                                                    "ising/", "ising/y", "isation/", "isation/y"}));
    EXPECT_EQ(dict.language_words(), "QY colour ");
    language = 0;
    dict.spell_dictionary(spell_unload);
    dict.spell_dictionary(spell_load);
    EXPECT_EQ(rules_of().at(2), "ize/");
    EXPECT_EQ(rules_of().size(), 12u);
    EXPECT_EQ(dict.language_words(), "QX color ");
}

TEST_F(SpellDictionaryTest, MissingCommonWordsAreReportedAndTriedAgain) {
    QFile::remove(QString::fromStdString(path("comwords.txt")));
    EXPECT_FALSE(dict.spell_check_word("abandon"));
    EXPECT_TRUE(dict.spell_check_word("teaspoon"));  // the custom dictionary still loads
    EXPECT_EQ(loading_reports("comwords.txt"), 2);
    write("comwords.txt", "of\n");
    EXPECT_TRUE(dict.spell_check_word("abandon"));
}

TEST_F(SpellDictionaryTest, AnEmptyWordListRulesOrCommonWordsFileIsReportedOncePerLoad) {
    for (const std::string name : {"spell.txt", "root.kba", "comwords.txt"}) {
        SCOPED_TRACE(name);
        SetUp();
        write(name, "");
        boxes().shown.clear();
        SpellDictionary d(files(), [] { return 0; });
        d.spell_check_word("abandon");
        d.spell_check_word("zzzq");
        EXPECT_EQ(loading_reports(name), 1);
        bool numbered = false;
        for (const std::string& t : boxes().texts()) numbered |= t == "Loading " + path(name) + " ErrNo=7038";
        EXPECT_TRUE(numbered) << "the report names the empty file";
        // The next load looks again.
        d.spell_dictionary(spell_unload);
        d.spell_check_word("abandon");
        EXPECT_EQ(loading_reports(name), 2);
    }
}

TEST_F(SpellDictionaryTest, AMissingCustomDictionaryIsCreatedEmpty) {
    QFile::remove(QString::fromStdString(path("custdict.kba")));
    EXPECT_FALSE(dict.spell_check_word("teaspoon"));
    EXPECT_EQ(read("custdict.kba"), "");
    EXPECT_EQ(dict.custom_words(), "");
}

}  // namespace
}  // namespace vp

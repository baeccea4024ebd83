#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "words/spell_check.h"
#include "words/spell_fixture.h"
#include "words/word_index.h"

namespace vp {
namespace {

using test::SpellDictionaryTest;

TEST(SpellTokenStream, GivesTheTokensAndWhereTheyStand) {
    const std::string_view text = "  cat sat";
    SpellTokenStream s(text);
    std::vector<std::pair<std::string, int64_t>> got;
    for (;;) {
        const std::string_view t = s.spell_next_token();
        got.push_back({std::string(t), s.spell_token_position(t, int64_t(text.size()))});
        if (t.empty()) break;
    }
    EXPECT_EQ(got, (std::vector<std::pair<std::string, int64_t>>{{"cat", 3}, {"sat", 7}, {"", 10}}));
    EXPECT_EQ(s.remaining(), "");
}

TEST(SpellFilters, PunctuationAndCapitals) {
    struct Case { std::string_view token; bool not_punctuation, not_capitals; };
    const Case cases[] = {
        {",", false, false}, {"'", false, false}, {"-", false, false}, {"_", false, false},
        {"~", true, false}, {"\"", true, false}, {"abc", true, true}, {"", true, true},
        {"NASA", true, false}, {"I", true, false}, {"3", true, false}, {"+", false, false},
        {"Nasa", true, true}, {"nasa", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(spell_not_punctuation(c.token), c.not_punctuation) << c.token;
        EXPECT_EQ(spell_not_capitals(c.token), c.not_capitals) << c.token;
    }
}

TEST_F(SpellDictionaryTest, NextErrorReportsRepeatedAndUnknownWords) {
    struct Case { std::string_view text; int64_t start; std::string word; int32_t code; int64_t position; };
    const Case cases[] = {
        {"the the abase", 1, "the", spell_code_repeated, 5},
        {"the , the", 1, "the", spell_code_repeated, 7},
        {"NASA 3.5 abase, zzzq", 1, "zzzq", spell_code_unknown, 17},
        {"NASA abase 3.5 x", 1, "", spell_code_end, 17},
        {"abcd", 1, "", spell_code_end, 1},         // four characters are not read
        {"zzzqq", 1, "zzzqq", spell_code_unknown, 1},  // five are
        {"zzzq abase zzzx", 6, "zzzx", spell_code_unknown, 12},
        {"ab", 9, "", spell_code_end, 9},
    };
    for (const Case& c : cases) {
        dict.spell_dictionary(spell_unload);  // the previous word returns as the rules give it
        const SpellReport r = spell_next_error(dict, c.start, c.text);
        EXPECT_EQ(r.word, c.word) << c.text;
        EXPECT_EQ(r.code, c.code) << c.text;
        EXPECT_EQ(r.position, c.position) << c.text;
    }
}

TEST_F(SpellDictionaryTest, WithoutAPreviousWordRepeatsAreNotReported) {
    write("root.kba", "e_(\"\",\"\")\r\n");
    const SpellReport r = spell_next_error(dict, 1, "the the abase");
    EXPECT_EQ(r.code, spell_code_end);
    EXPECT_EQ(r.position, 14);
}

TEST_F(SpellDictionaryTest, LearnAppendsTheWordKeepingTheEarlierFile) {
    struct Case { std::optional<std::string_view> before; std::string after; };
    const Case cases[] = {
        {std::nullopt, "\r\nteaspoon"},
        {"grep", "grep\r\nteaspoon"},
        {"grep\r\n\r\n", "grep\r\nteaspoon"},
    };
    for (const Case& c : cases) {
        QFile::remove(QString::fromStdString(path("custdict.kba")));
        QFile::remove(QString::fromStdString(path("custdict.BAK")));
        if (c.before) write("custdict.kba", *c.before);
        EXPECT_TRUE(spell_learn_word(path("custdict.kba"), "teaspoon"));
        EXPECT_EQ(read("custdict.kba"), c.after);
        if (c.before) EXPECT_EQ(read("custdict.BAK"), *c.before);
    }
}

TEST_F(SpellDictionaryTest, AFailedLearnSaysSavingAndKeepsTheFile) {
    write("custdict.kba", "grep");
    QFile f(QString::fromStdString(path("custdict.kba")));
    f.setPermissions(QFileDevice::ReadOwner);
    EXPECT_FALSE(spell_learn_word(path("custdict.kba"), "teaspoon"));
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(read("custdict.kba"), "grep");
    ASSERT_FALSE(boxes().shown.empty());
    EXPECT_TRUE(boxes().shown.back().text.starts_with("Saving " + path("custdict.kba"))) << boxes().shown.back().text;
}

TEST_F(SpellDictionaryTest, WordIndex) {
    write("comwords.txt", "the\nthat\ninto\n");
    const auto check = [this](std::string_view w) { return dict.spell_check_word(w); };
    struct Case { int32_t mode; std::string_view text; std::vector<std::string> entries; };
    const Case cases[] = {
        {1, "The cat, the CAT; a cat.", {"29997cat"}},
        {2, "The cat, the CAT; a cat.", {"29997cat"}},
        {1, "bee ant ant bee he at in", {"29998ant", "29998bee"}},
        {2, "abandon ox cat", {"29993abandon", "29997cat", "29998ox"}},
        {1, "1998 3.14 x 7 1998", {"299981998", "299993.14"}},
        {3, "zzzq abandon ox l8r zzzq zyx", {"zyx", "zzzq"}},
        {1, "", {}}, {2, "   ", {}}, {3, " \n ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(index_words(c.mode, c.text, path("comwords.txt"), check), c.entries) << c.mode << " " << c.text;
    EXPECT_EQ(index_words(4, "cat cat", path("comwords.txt"), check), std::nullopt);
    QFile::remove(QString::fromStdString(path("comwords.txt")));
    EXPECT_EQ(index_words(1, "cat cat", path("comwords.txt"), check), std::nullopt);
    EXPECT_EQ(loading_reports("comwords.txt"), 1);
}

}  // namespace
}  // namespace vp

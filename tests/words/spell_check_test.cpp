/*
 * Checks the path from a text to its spelling errors and to its word lists. The token stream cuts
 * the text into words with their positions, two filters tell punctuation and capitals apart, and
 * spell_next_error uses the dictionary to report the first repeated or unknown word from a given
 * start. Positions count from 1, and a check that finds nothing reports spell_code_end. The later
 * tests cover learning a word into the custom dictionary and the three modes of index_words. Most
 * tests share a SpellDictionary that stays loaded until spell_unload, so cases that depend on a
 * fresh state unload it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "words/spell_check.h"
#include "words/spell_fixture.h"
#include "words/word_index.h"

namespace vp {
namespace {

using test::SpellDictionaryTest;

// In "  cat sat" the words start at 3 and 7. The end is an empty token one past the nine
// characters, at 10.
TEST(SpellTokenStream, GivesTheTokensAndWhereTheyStand) {
    const std::string_view text = "  cat sat";
    SpellTokenStream s(text);
    std::vector<std::pair<std::string, int64_t>> got;
    for (;;) {
        const std::string_view t = s.spell_next_token();
        // Recorded before the test for the end, so the position of the empty token is checked too.
        got.push_back({std::string(t), s.spell_token_position(t, int64_t(text.size()))});
        if (t.empty()) break;
    }
    EXPECT_EQ(got, (std::vector<std::pair<std::string, int64_t>>{{"cat", 3}, {"sat", 7}, {"", 10}}));
    EXPECT_EQ(s.remaining(), "");
}

// The names are negative: true means that the token is not of that kind. Any token without a small
// letter counts as capitals, so "3" and "," do as well as "NASA"; the empty token is the exception
// and gives true twice.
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

// A repeated word is reported where it stands the second time: in "the the abase" at 5. A comma
// between the two does not hide the repetition. Capitals and numbers are passed over, so in "NASA
// 3.5 abase, zzzq" the first error is at 17. A start beyond the text comes back unchanged, as 9
// does for "ab".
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

// A u8 literal is made of char8_t, which std::string does not take; the cast keeps the bytes as
// they are. The text has to end with a zero and hold none before it.
std::string u8s(const char8_t* s) { return std::string(reinterpret_cast<const char*>(s)); }

// A UTF-8 text is read by its characters: a word the dictionaries can hold
// is checked whole, in Windows-1252; a word of characters they cannot hold
// is passed over whole. Positions and lengths count the text's bytes.
TEST_F(SpellDictionaryTest, AUtf8TextIsCheckedWordByWordNeverByteByByte) {
    // The word comes back in Windows-1252 but its length counts the bytes in the text, so the two
    // can differ: "café" is four bytes as a word and five in the text, and six when the accent is
    // a combining character.
    struct Case { const char* what; std::string text; std::string word; int32_t code; int64_t position, length; };
    // Positions add up the bytes passed over: the seven Japanese characters take three bytes each,
    // so "zzzq" stands at 22. The lower limit counts characters instead: four times "é" is eight
    // bytes and still not read.
    const Case cases[] = {
        {"French", u8s(u8"abase café abase"), "caf\xE9", spell_code_unknown, 7, 5},
        {"German", u8s(u8"abase München"), "M\xFCnchen", spell_code_unknown, 7, 8},
        {"a combining accent", u8s(u8"abase cafe\u0301 abase"), "caf\xE9", spell_code_unknown, 7, 6},
        {"Polish the code page holds", u8s(u8"abase Kraków"), "Krak\xF3w", spell_code_unknown, 7, 7},
        {"Polish", u8s(u8"Zażółć gęślą jaźń zzzq"), "zzzq", spell_code_unknown, 28, 4},
        {"Cyrillic", u8s(u8"abase Привет, мир zzzq"), "zzzq", spell_code_unknown, 28, 4},
        {"Greek", u8s(u8"abase Καλημέρα κόσμε zzzq"), "zzzq", spell_code_unknown, 35, 4},
        {"Japanese", u8s(u8"日本語の文章。zzzq"), "zzzq", spell_code_unknown, 22, 4},
        {"a sign of no word", u8s(u8"a → b ≠ c zzzq"), "zzzq", spell_code_unknown, 15, 4},
        {"passed over to the end", u8s(u8"abase Привет Привет"), "", spell_code_end, 32, 0},
        {"four characters are not read", u8s(u8"éééé"), "", spell_code_end, 1, 0},
        {"five are", u8s(u8"ééééé"), "\xE9\xE9\xE9\xE9\xE9", spell_code_unknown, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous word, which could otherwise make the first word of a case a
        // repetition.
        dict.spell_dictionary(spell_unload);
        const SpellReport r = spell_next_error(dict, 1, c.text, true);
        EXPECT_EQ(r.word, c.word);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.position, c.position);
        EXPECT_EQ(r.length, c.length);
    }
    // From a word further on.
    const std::string text = u8s(u8"zzzq Привет zzzx abase");
    // The start counts bytes as well: "zzzq " is 5, the Cyrillic word 12 and the blank 1, so
    // "zzzx" begins at 19. The unknown word before the start is not reported.
    const SpellReport r = spell_next_error(dict, 19, text, true);
    EXPECT_EQ(r.word, "zzzx");
    EXPECT_EQ(r.position, 19);
}

TEST_F(SpellDictionaryTest, WithoutAPreviousWordRepeatsAreNotReported) {
    // These rules keep the one that accepts a word as listed, so "abase" still passes, but they
    // have no prev_word_ entry to compare with. The end of the 13 characters is then reported at
    // 14.
    write("root.kba", "e_(\"\",\"\")\r\n");
    const SpellReport r = spell_next_error(dict, 1, "the the abase");
    EXPECT_EQ(r.code, spell_code_end);
    EXPECT_EQ(r.position, 14);
}

// The new word goes on a line of its own: line ends at the end of the old file shrink to one, so
// "grep" with two of them and "grep" with none give the same result. A file that did not exist
// starts with a line end.
TEST_F(SpellDictionaryTest, LearnAppendsTheWordKeepingTheEarlierFile) {
    struct Case { std::optional<std::string_view> before; std::string after; };
    const Case cases[] = {
        {std::nullopt, "\r\nteaspoon"},
        {"grep", "grep\r\nteaspoon"},
        {"grep\r\n\r\n", "grep\r\nteaspoon"},
    };
    for (const Case& c : cases) {
        QFile::remove(QString::fromStdString(path("custdict.kba")));
        // A backup left by the case before could pass for this one's, so it is removed together
        // with the dictionary.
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
    // Without the right to write, the save fails and the earlier words must survive.
    f.setPermissions(QFileDevice::ReadOwner);
    EXPECT_FALSE(spell_learn_word(path("custdict.kba"), "teaspoon"));
    // The right is given back before the checks, so the file is left writable whichever of them
    // fails.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(read("custdict.kba"), "grep");
    // An assertion, because back() on an empty list is undefined.
    ASSERT_FALSE(boxes().shown.empty());
    EXPECT_TRUE(boxes().shown.back().text.starts_with("Saving " + path("custdict.kba"))) << boxes().shown.back().text;
}

// Modes 1 and 2 put 30000 minus a number before the word, so that sorting as text brings the
// largest first. Mode 1 takes the count: three times "cat" is 29997. Mode 2 takes the length:
// "abandon" has seven letters and becomes 29993. Mode 3 lists the unknown words without a number,
// each once.
TEST_F(SpellDictionaryTest, WordIndex) {
    // "he", "at" and "in" are missing from the expected entries although the file holds them only
    // as parts of "the", "that" and "into".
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
    // A mode that does not exist gives no list at all, which is different from the empty list of a
    // text without words.
    EXPECT_EQ(index_words(4, "cat cat", path("comwords.txt"), check), std::nullopt);
    QFile::remove(QString::fromStdString(path("comwords.txt")));
    // Without the common words there is no list either, and the failed load is reported once.
    EXPECT_EQ(index_words(1, "cat cat", path("comwords.txt"), check), std::nullopt);
    EXPECT_EQ(loading_reports("comwords.txt"), 1);
}

// The word index counts and measures words of every script by their
// characters, in small letters; the spelling check's list passes over the
// words its dictionaries cannot hold.
TEST_F(SpellDictionaryTest, TheWordIndexCountsWordsOfEveryScript) {
    write("comwords.txt", "the\nthat\ninto\n");
    const auto check = [this](std::string_view w) { return dict.spell_check_word(w); };
    // The three lists belong to modes 1, 2 and 3. "Привет" and "ПРИВЕТ" count as one word met
    // twice, 29998, and its six letters give 29994 although they take twelve bytes. The Japanese
    // run without blanks is one word of six characters. Words with equal numbers follow in byte
    // order, so "zzzq" stands before "привет".
    struct Case { const char* what; std::string text; std::vector<std::string> by_count, by_length, unknown; };
    const Case cases[] = {
        {"Cyrillic", u8s(u8"Привет мир, ПРИВЕТ"), {u8s(u8"29998привет"), u8s(u8"29999мир")},
         {u8s(u8"29994привет"), u8s(u8"29997мир")}, {}},
        {"Greek", u8s(u8"Καλημέρα κόσμε, καλημέρα"), {u8s(u8"29998καλημέρα"), u8s(u8"29999κόσμε")},
         {u8s(u8"29992καλημέρα"), u8s(u8"29995κόσμε")}, {}},
        {"Polish", u8s(u8"Łódź i łódź, źdźbło"), {u8s(u8"29998łódź"), u8s(u8"29999źdźbło")},
         {u8s(u8"29994źdźbło"), u8s(u8"29996łódź")}, {}},
        {"Japanese", u8s(u8"日本語の文章。日本語の文章"), {u8s(u8"29998日本語の文章")}, {u8s(u8"29994日本語の文章")}, {}},
        {"French", u8s(u8"Café zzzq abandon é"), {"29999abandon", u8s(u8"29999café"), "29999zzzq"},
         {"29993abandon", u8s(u8"29996café"), "29996zzzq"}, {u8s(u8"café"), "zzzq"}},
        {"mixed", u8s(u8"Привет zzzq"), {"29999zzzq", u8s(u8"29999привет")}, {u8s(u8"29994привет"), "29996zzzq"}, {"zzzq"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(index_words(1, c.text, path("comwords.txt"), check), c.by_count);
        EXPECT_EQ(index_words(2, c.text, path("comwords.txt"), check), c.by_length);
        // The Cyrillic, Greek and Japanese words are missing here rather than listed as unknown,
        // while "café", which Windows-1252 can hold, is checked and refused.
        EXPECT_EQ(index_words(3, c.text, path("comwords.txt"), check), c.unknown);
    }
}

}  // namespace
}  // namespace vp

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "formats/data_limits.h"
#include "formats/whole_file.h"
#include "platform/message_box.h"
#include "test_support.h"
#include "util/context.h"
#include "util/letters.h"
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

    dict.spell_dictionary(spell_unload);
    write("spell.kba", "");
    EXPECT_TRUE(dict.spell_check_word("abase"));
    EXPECT_EQ(dict.spell_index_lookup("ab").at(0).offset, 7u);
    EXPECT_NE(read("spell.kba"), "");
    EXPECT_TRUE(boxes().shown.empty());
}

// An index file that cannot be read whole (a record of another kind, more
// than its kind's limit) may be no index of the program's: the index is
// built and serves, but the file is replaced only on the user's Yes, once
// kept beside it. A No holds for the run.
TEST_F(SpellDictionaryTest, AnIndexFileThatCannotBeReadIsReplacedOnlyWhenTheUserSaysYes) {
    std::string large;
    while (large.size() <= data_limit_spell_index) large += "i_(\"ab\",0,14)\r\n";
    for (const std::string& kba : {std::string("i_(\"ab\",0,4)\r\nx_(1)\r\n"), large}) {
        SCOPED_TRACE(kba.size());
        write("spell.kba", kba);
        QFile::remove(QString::fromStdString(path("spell.kba.kept")));
        const std::string question = "File " + path("spell.kba") +
                                     " was not read completely. Save it anyway? Its present contents are then kept "
                                     "as " + path("spell.kba") + ".kept.";
        boxes().shown.clear();
        boxes().answers = {msg_answer_no};
        SpellDictionary run(files(), [] { return 0; });
        EXPECT_TRUE(run.spell_check_word("abase"));
        run.spell_dictionary(spell_unload);
        EXPECT_TRUE(run.spell_check_word("abandon"));
        run.spell_dictionary(spell_build_index);
        EXPECT_EQ(boxes().texts(), std::vector<std::string>{question});
        EXPECT_TRUE(read("spell.kba") == kba);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path("spell.kba.kept"))));

        boxes().shown.clear();
        boxes().answers = {msg_answer_yes};
        SpellDictionary next(files(), [] { return 0; });
        EXPECT_TRUE(next.spell_check_word("abase"));
        EXPECT_EQ(boxes().texts(), std::vector<std::string>{question});
        EXPECT_TRUE(read("spell.kba.kept") == kba);
        EXPECT_EQ(read("spell.kba"), "i_(\"re\",15,9)\r\ni_(\"qy\",37,10)\r\ni_(\"qx\",26,9)\r\ni_(\"ab\",0,13)\r\n");
    }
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

// A word whose rests repeat what a file repeats (lines of "unun..." against
// the word "unun...zzzq", which the prefix "un" cuts at every second letter)
// is checked by looking at each character of the word and of the files a
// bounded number of times: four times the word and the file cost about four
// times the steps, where searching each rest's text anew cost about 64 times
// (3 s for a word of 8,002 letters, 31 s for one of 16,002).
struct RepeatingFile {
    const char* name;
    const char* file;
    std::string (*text)(const std::string& repeated);  // the file, made of a repeated run
};
void PrintTo(const RepeatingFile& c, std::ostream* os) { *os << c.name; }

class SpellCheckSteps : public SpellDictionaryTest, public ::testing::WithParamInterface<RepeatingFile> {
protected:
    // The steps of checking "un" N times and then "zzzq", with the file made
    // of runs as long as the word.
    uint64_t steps_at(size_t n) {
        std::string run;
        for (size_t i = 0; i < n; ++i) run += "un";
        write(GetParam().file, GetParam().text(run));
        dict.spell_dictionary(spell_unload);
        EXPECT_FALSE(dict.spell_check_word(run + "zzzq"));
        EXPECT_TRUE(dict.spell_check_word(run + "qz"));  // its last rest is shorter than 3
        EXPECT_FALSE(dict.spell_check_word(run + "zzzq"));
        return dict.last_check_steps();
    }
};

TEST_P(SpellCheckSteps, GrowWithTheWordAndTheFileNotWithTheirProduct) {
    const uint64_t small = steps_at(100), large = steps_at(400);
    EXPECT_LE(large, 5 * small) << small << " steps for 200 letters, " << large << " for 800";
}

INSTANTIATE_TEST_SUITE_P(
    Files, SpellCheckSteps,
    ::testing::Values(
        RepeatingFile{"common_words", "comwords.txt",
                      [](const std::string& r) { return "of\n" + r + "\n" + r + "\n" + r + "\n" + r + "\n"; }},
        RepeatingFile{"custom_dictionary", "custdict.kba",
                      [](const std::string& r) { return "\r\nteaspoon\r\n" + r + "\r\n" + r + "\r\n" + r; }},
        RepeatingFile{"word_list_group", "spell.txt",
                      [](const std::string& r) {
                          return std::string(fixture_words) + "UN " + r + " " + r + "n " + r + " \r\n";
                      }},
        RepeatingFile{"language_words", "spell.txt",
                      [](const std::string& r) { return "AB andon \r\nQX " + r + " " + r + "n " + r + " \r\n"; }}),
    [](const ::testing::TestParamInfo<RepeatingFile>& info) { return std::string(info.param.name); });

// The word check answers what searching each rest's own text answers: the
// rules written out plainly here, each test one search of a whole text,
// against the dictionary over random words and files of a few letters, so
// that ends, entries, prefixes and rules meet in every way.
class PlainWordCheck {
public:
    PlainWordCheck(const SpellDictionary& d, std::string common, const std::vector<std::string>& lines,
                   std::vector<std::string> prefixes)
        : common_(std::move(common)), custom_(*d.custom_words()), language_(d.language_words().value_or("")),
          prefixes_(std::move(prefixes)) {
        for (const SpellSuffixRule& r : d.suffix_rules().each()) endings_.push_back(r);
        for (const std::string& l : lines) groups_.emplace_back(text_lower(l.substr(0, 2)), l);
    }

    bool accepted(std::string_view w) const {
        if (w.find_first_of("0123456789") != std::string_view::npos || w.size() < 3) return true;
        if (common_.find(std::string(w) + "\n") != std::string::npos) return true;
        for (const auto& [key, text] : groups_)
            if (key == w.substr(0, 2) && found(w.substr(2), text)) return true;
        if (found(w, language_) || custom_.find(w) != std::string::npos) return true;
        for (const std::string& p : prefixes_)
            if (!p.empty() && w.starts_with(p) && accepted(w.substr(p.size()))) return true;
        return false;
    }

private:
    bool found(std::string_view rest, const std::string& text) const {
        for (const SpellSuffixRule& r : endings_) {
            if (!rest.ends_with(r.suffix)) continue;
            const std::string entry = " " + std::string(rest.substr(0, rest.size() - r.suffix.size())) + r.replacement + " ";
            if (text.find(entry) != std::string::npos) return true;
        }
        return false;
    }

    std::string common_, custom_, language_;
    std::vector<SpellSuffixRule> endings_;
    std::vector<std::pair<std::string, std::string>> groups_;
    std::vector<std::string> prefixes_;
};

TEST_F(SpellDictionaryTest, AnswersWhatSearchingEachRestsTextAnswers) {
    std::mt19937 random(80);
    const auto letters = [&random](size_t most, std::string_view from) {
        std::string s(random() % (most + 1), ' ');
        for (char& c : s) c = from[random() % from.size()];
        return s;
    };
    const std::vector<std::string> prefixes = {"un", "a", "ab", "", "nun"};
    std::string rules = "e_(\"\",\"\")\r\ne_(\"s\",\"\")\r\ne_(\"bs\",\"a\")\r\ne_(\"un\",\"n u\")\r\n"
                        "lang_para_(0,\"qx\",\"ize\",\"ized\",\"izes\",\"izing\",\"ization\")\r\n";
    for (const std::string& p : prefixes) rules += "b_(\"" + p + "\")\r\n";
    write("root.kba", rules);
    int accepted = 0, words = 0;
    for (int files = 0; files < 40; ++files) {
        std::string common, custom;
        for (int i = 0; i < 6; ++i) common += letters(6, "unab s") + "\n";
        for (int i = 0; i < 4; ++i) custom += letters(8, "unab\n") + "\r\n";
        std::vector<std::string> lines;
        for (const char* key : {"AB", "NA", "QX", "UN"}) {
            std::string line = std::string(key) + " ";
            for (int i = 0; i < 5; ++i) line += letters(6, "unab") + (random() % 4 ? " " : "  ");
            lines.push_back(line);
        }
        std::string list;
        for (const std::string& l : lines) list += l + "\r\n";
        write("comwords.txt", common);
        write("custdict.kba", custom);
        write("spell.txt", list);
        write("spell.kba", "");
        dict.spell_dictionary(spell_unload);
        dict.spell_dictionary(spell_load);
        const PlainWordCheck plain(dict, common, lines, prefixes);
        for (int i = 0; i < 300; ++i) {
            const std::string w = letters(14, random() % 50 ? "unabsz" : "unab s\n1");
            ++words;
            accepted += plain.accepted(w);
            ASSERT_EQ(dict.spell_check_word(w), plain.accepted(w)) << "\"" << w << "\" with the common words\n"
                                                                   << common << "custom\n" << custom << "list\n" << list;
        }
    }
    // Both answers come up often.
    EXPECT_GT(accepted, words / 5);
    EXPECT_LT(accepted, words * 4 / 5);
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

// Common words are searched at every word checked: a list larger than its
// limit (here a sparse gigabyte) is left unread, reported once a load, and
// the check goes on with the other lists.
TEST_F(SpellDictionaryTest, CommonWordsLargerThanTheirLimitAreLeftUnreadAndReportedOnceALoad) {
    write("comwords.txt", "bathe\n");
    ASSERT_EQ(::truncate(path("comwords.txt").c_str(), off_t(1) << 30), 0);
    for (const char* w : {"zzzq", "bathes", "abandoning", "zzzr"}) dict.spell_check_word(w);
    EXPECT_EQ(loading_reports("comwords.txt"), 1);
    EXPECT_TRUE(dict.spell_check_word("abandon"));  // the word list answers
    EXPECT_FALSE(dict.spell_check_word("bathe"));   // the common words do not
    EXPECT_EQ(loading_reports("comwords.txt"), 1);
    // The next load reads the list again.
    write("comwords.txt", "bathe\n");
    dict.spell_dictionary(spell_unload);
    EXPECT_TRUE(dict.spell_check_word("bathe"));
    EXPECT_EQ(loading_reports("comwords.txt"), 1);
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

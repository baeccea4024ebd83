// The Analyzer's analyses over small texts, with a report that records what
// is written and sources that stand for the document and the dialog.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/analyses.h"
#include "util/strings.h"

namespace vp {
namespace {

// The report as the user would read it; pump() can press Stop after a
// number of calls.
class Report : public ReportSink {
public:
    // With the defaults Stop is never pressed. Given a state and a number n, the n-th call of pump
    // presses it, and later calls press it again, so an analysis that clears the flag halfway
    // would still be stopped.
    explicit Report(AnalyzerState* st = nullptr, int stop_after_pumps = -1) : st_(st), stop_after_(stop_after_pumps) {}
    // Replaces all that was written before, while append adds to it. Progress figures and final
    // reports both arrive here, so the text left at the end is what the user would see last.
    void set_text(std::string_view t) override { text = std::string(t); }
    void append(std::string_view t) override { text += t; }
    void pump() override {
        ++pumps;
        if (st_ && stop_after_ >= 0 && pumps >= stop_after_) st_->stop_pressed = true;
    }
    // Counts the calls instead of setting a flag, so that a second finish in one run is noticed.
    void finish() override { ++finished; }
    std::string text;
    int pumps = 0;
    int finished = 0;

private:
    AnalyzerState* st_;
    int stop_after_;
};

// An object as the analyses see it: the label names it in reports, the content is the text that
// Sentence 1 reads.
struct Obj {
    std::string label, content;
};

// Prepared answers in place of the document and the dialog. A test fills the fields at the bottom
// and then runs an analysis; a key that is not in a map is answered with nullopt, which stands for
// an object, outline or word list that does not exist.
class Sources : public AnalysisSources {
public:
    std::optional<std::string> outline(int32_t mode) override {
        auto it = outlines.find(mode);
        return it == outlines.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    // Hands the text back unchanged, so a count in a test is the count of exactly the text the
    // test wrote.
    std::string strip_hyperfields(std::string_view t) override { return std::string(t); }
    std::vector<std::string> id_entries() override { return entries; }
    std::string checklist_text() override { return checklist; }
    std::optional<std::string> common_words() override { return common; }
    std::vector<uint16_t> object_ids() override {
        std::vector<uint16_t> ids;
        // The map is ordered by id, so the ids come out ascending whatever order a test adds its
        // objects in.
        for (const auto& [id, o] : objects) ids.push_back(id);
        return ids;
    }
    std::optional<std::string> object_label(uint16_t id) override {
        auto it = objects.find(id);
        return it == objects.end() ? std::nullopt : std::optional<std::string>(it->second.label);
    }
    std::optional<std::string> object_content(uint16_t id) override {
        auto it = objects.find(id);
        return it == objects.end() ? std::nullopt : std::optional<std::string>(it->second.content);
    }
    std::vector<DrawnLink> drawn_links() override { return links; }
    // Loads nothing and just notes the mode. The recorded order lets a test see that 1 came before
    // 0 around the work.
    void spell_dictionary(int32_t mode) override { dictionary_calls.push_back(mode); }
    // Compares byte for byte, without folding case, so the analysis itself has to turn a word into
    // small letters before it asks.
    bool spell_check_word(const std::string& w) override {
        return std::find(known.begin(), known.end(), w) != known.end();
    }
    // The text and the callback are ignored; the mode alone picks the list. The tests use mode 1
    // for counts, 2 for lengths and 3 for misspelt words.
    std::optional<std::vector<std::string>> index_word_list(int32_t mode, const std::string&,
                                                             const std::function<bool()>&) override {
        auto it = word_lists.find(mode);
        return it == word_lists.end() ? std::nullopt : std::optional<std::vector<std::string>>(it->second);
    }

    std::map<int32_t, std::string> outlines;
    // The first row stands for the whole file and is no object, so Statistics reports one object
    // fewer than there are rows.
    std::vector<std::string> entries{"<Entire file>"};
    std::string checklist;
    std::optional<std::string> common;
    std::map<uint16_t, Obj> objects;
    std::vector<DrawnLink> links;
    std::vector<std::string> known;
    std::vector<int32_t> dictionary_calls;
    std::map<int32_t, std::vector<std::string>> word_lists;
};

// In C++20 a u8 literal is made of char8_t, which does not convert to std::string. The cast keeps
// its UTF-8 bytes as they are.
std::string u8s(const char8_t* s) { return std::string(reinterpret_cast<const char*>(s)); }

// Counts copies, not bytes: 60 copies of a two-byte letter make 60 characters and 120 bytes. A
// count of zero gives an empty text.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Runs the analysis of code over the scope text and answers the report.
std::string run(Sources& src, int32_t code, std::string scope, uint16_t obj = 0) {
    // A new state for each call, so nothing left by one analysis can reach the next. Tests about
    // such leftovers build their own state and call analyze_run directly.
    AnalyzerState st;
    // Object 0 means the entire file; another number limits the analysis to that object.
    st.scope = AnalysisScope{std::move(scope), obj};
    Report out;
    analyze_run(src, st, out, code);
    // These two checks hold for every analysis run this way: it finishes exactly once and leaves
    // no text in the store.
    EXPECT_EQ(out.finished, 1);
    EXPECT_TRUE(st.text_store.empty());
    return out.text;
}

// Finds the code by the name in the format table, so the tests do not depend on the numbering. An
// unknown name fails the test and answers 0, since the function must return something.
int32_t code_of(std::string_view name) {
    for (const AnalysisFormat& f : analyze_formats())
        if (f.name == name) return f.code;
    ADD_FAILURE() << "no analysis " << name;
    return 0;
}

// ---- counting

struct CountCase {
    // Becomes part of the test's name, where GoogleTest accepts letters, digits and underscores
    // but no blanks.
    const char* name;
    std::string text;
    int32_t words, sentences, chars;
};
// GoogleTest finds this by argument lookup and prints the name in its messages instead of the
// bytes of the structure.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class Counting : public ::testing::TestWithParam<CountCase> {};

TEST_P(Counting, CountsWordsSentencesAndCharacters) {
    const CountCase& c = GetParam();
    AnalyzerState st;
    Report out;
    const TextCounts n = analyze_count_text(out, st, c.text);
    EXPECT_EQ(n.words, c.words);
    EXPECT_EQ(n.sentences, c.sentences);
    EXPECT_EQ(n.chars, c.chars);
}

// The blank that ends a word is not counted: "Hello world." has 12 characters and gives 11, and "a
// b" has 4 and gives 3, as its second blank does count. A dash or comma between blanks is no word,
// but a dash followed by a line feed is one. The Japanese full stop ends no sentence, hence 0
// there.
INSTANTIATE_TEST_SUITE_P(
    Texts, Counting,
    ::testing::Values(CountCase{"two_words_and_a_full_stop", "Hello world.", 2, 1, 11},
                      CountCase{"lone_delimiters_are_no_words", "One - two , three.", 3, 1, 14},
                      CountCase{"second_blank_is_a_character", "a  b", 2, 0, 3},
                      CountCase{"dash_before_a_line_feed_is_a_word", "x -\ny", 3, 0, 3},
                      CountCase{"carriage_returns_are_passed_over", "The end.\r\nNew line. ", 4, 2, 16},
                      CountCase{"carriage_return_at_the_end", "The end.\r\nNew line. \r", 4, 2, 16},
                      CountCase{"one_letter", "x", 1, 0, 1}, CountCase{"empty", "", 0, 0, 0},
                      // a character of any script counts once, whatever its bytes
                      CountCase{"polish", u8s(u8"Zażółć gęślą jaźń."), 3, 1, 16},
                      CountCase{"cyrillic", u8s(u8"Привет, мир."), 2, 1, 11},
                      CountCase{"greek", u8s(u8"Καλημέρα κόσμε."), 2, 1, 14},
                      CountCase{"japanese", u8s(u8"日本語の文章。"), 1, 0, 7},
                      CountCase{"beyond_sixteen_bits", u8s(u8"😀 ok"), 2, 0, 3}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST(CountingProgress, ShowsEveryTenthPositionAndEndsAtStop) {
    AnalyzerState st;
    Report out(&st, 3);  // the start, positions 10 and 20: Stop
    // A hundred letters without a blank place the stop in the middle of the first word, so it also
    // shows how an unfinished word is counted.
    const TextCounts n = analyze_count_text(out, st, std::string(100, 'a') + " b c");
    // Each position is written over the one before, so 20 stands alone and the earlier 10 is gone.
    EXPECT_EQ(out.text, "20");
    // Only the 20 characters read count, ended by the final blank.
    EXPECT_EQ(n.words, 1);
    EXPECT_EQ(n.chars, 20);
}

// ---- syllables

TEST(Syllables, DivideByVowelsAndConsonants) {
    // A single consonant between vowels opens the next syllable (ba-na-na), a double one is split
    // (les-son), and a consonant with "le" stays together (ta-ble). Words such as water and open
    // are left whole, and so is BANANA, though banana is divided.
    const std::pair<const char*, const char*> cases[] = {
        {"banana", "ba-na-na"}, {"table", "ta-ble"}, {"cable", "ca-ble"}, {"lesson", "les-son"},
        {"the table is here", "the ta-ble is here"}, {"make", "make"}, {"here", "here"}, {"dance", "dance"},
        {"water", "water"}, {"open", "open"}, {"travel", "travel"}, {"BANANA", "BANANA"}, {"", ""},
    };
    for (const auto& [text, divided] : cases) EXPECT_EQ(analyze_hyphenate(text), divided) << text;
}

TEST(Syllables, DivideEveryLineOfTheScope) {
    Sources src;
    EXPECT_EQ(run(src, code_of("Syllables"), "banana\nlesson"), "ba-na-na\nles-son\n");
    // An empty scope is still one empty line, and so gives one line feed.
    EXPECT_EQ(run(src, code_of("Syllables"), ""), "\n");
}

TEST(Syllables, StopEndsAfterTheCurrentLineAndLeavesNoTextForTheNextAnalysis) {
    Sources src;
    AnalyzerState st;
    st.scope = AnalysisScope{"banana\nlesson\ncable", 0};
    // The first pump presses Stop, so one line is written and two are left unread.
    Report out(&st, 1);
    analyze_run(src, st, out, code_of("Syllables"));
    EXPECT_EQ(out.text, "ba-na-na\n");
    EXPECT_TRUE(st.text_store.empty());
    // The same state is used again on purpose. Had lesson or cable stayed in the store, the next
    // report would not be the hypertext field alone.
    st.stop_pressed = false;
    st.scope = AnalysisScope{"\x0bmap\x0eworld\x0f", 0};
    Report next;
    analyze_run(src, st, next, code_of("Hypertext"));
    EXPECT_EQ(next.text, "map[world]\n");
}

// ---- statistics

TEST(Statistics, EmptyScopeHasOneSentenceAndZeroRatios) {
    Sources src;
    src.entries = {"<Entire file>", "a", "b"};
    // The ratios must not divide by zero: the sentence count is raised to 1, though the plain
    // count of an empty text is 0, and with no words the characters per word are 0.00.
    EXPECT_EQ(run(src, code_of("Statistics"), ""),
              "Number of objects = 2\n"
              "Number of sentences = 1\n"
              "Number of words = 0\n"
              "Words per sentences = 0.00  \n"
              "Number of characters = 0\n"
              "Chars per word = 0.00  \n"
              "Number of bytes = 0\n");
}

TEST(Statistics, RatiosHaveTwoDecimalsAndOneObjectIsOne) {
    Sources src;
    src.entries = {"<Entire file>", "a", "b", "c"};
    const std::string twelve_words_five_sentences = "a b c. d e. f g. h i j. k l. ";
    // Object 7 is chosen, so the report says one object although the list has three. 12 words in 5
    // sentences give 2.40.
    const std::string report = run(src, code_of("Statistics"), twelve_words_five_sentences, 7);
    EXPECT_NE(report.find("Number of objects = 1\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Number of words = 12\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Words per sentences = 2.40  \n"), std::string::npos) << report;
    // 11 characters over 2 words give 5.50. The bytes are 12 because the blank that the character
    // count passes over takes a byte too.
    EXPECT_EQ(run(src, code_of("Statistics"), "Hello world.", 3),
              "Number of objects = 1\nNumber of sentences = 1\nNumber of words = 2\n"
              "Words per sentences = 2.00  \nNumber of characters = 11\nChars per word = 5.50  \n"
              "Number of bytes = 12\n");
}

// The bytes a plain text file of the scope takes: one a character where
// Windows-1252 holds them all, else its UTF-8.
TEST(Statistics, CharactersAndBytesOfEveryScript) {
    Sources src;
    struct Case { std::string text; int chars, bytes; };
    // The first text fits Windows-1252, so its 12 characters take 12 bytes. The Polish one does
    // not: 18 characters, nine of them two bytes long in UTF-8, make 27. The seven Japanese
    // characters take three bytes each, 21 in all.
    const Case cases[] = {
        {u8s(u8"Número café."), 11, 12},
        {u8s(u8"Zażółć gęślą jaźń."), 16, 27},
        {u8s(u8"Привет, мир."), 11, 21},
        {u8s(u8"Καλημέρα κόσμε."), 14, 28},
        {u8s(u8"日本語の文章。"), 7, 21},
    };
    for (const Case& c : cases) {
        const std::string report = run(src, code_of("Statistics"), c.text, 1);
        EXPECT_NE(report.find("Number of characters = " + std::to_string(c.chars) + "\n"), std::string::npos) << report;
        EXPECT_NE(report.find("Number of bytes = " + std::to_string(c.bytes) + "\n"), std::string::npos) << report;
    }
}

// ---- text analyses

struct TextCase {
    const char* name;
    // The name in the format table, which code_of turns into a code; a misspelt name fails the
    // case.
    const char* analysis;
    std::string scope;
    std::string report;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextAnalyses : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextAnalyses, WriteTheirReport) {
    const TextCase& c = GetParam();
    Sources src;
    // Both "other" and "the" occur inside "another", and the cases for Abstract rely on this: a
    // word counts as common when it is found anywhere in the list, even within a longer word.
    src.common = "another\n";
    EXPECT_EQ(run(src, code_of(c.analysis), c.scope), c.report);
}

// "One. Two. Three." loses its last sentence, as no blank follows it. Numerics starts a line at
// each word with a digit and cuts it after 50 characters: "1 " and 48 letters. Some hypertext
// literals are written in pieces because an "a" or "b" right after \x0b would be read as a further
// hexadecimal digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextAnalyses,
    ::testing::Values(
        TextCase{"plain_text_unchanged", "Plain Text", "a\r\nb\n", "a\r\nb\n"},
        TextCase{"sentences_need_a_blank_after_the_full_stop", "Sentences", "One. Two. Three.", "One.\nTwo.\n"},
        TextCase{"sentences_of_nothing", "Sentences", "", ""},
        TextCase{"clauses_break_at_commas_and_dashes", "Clauses", "Red, green - blue. ",
                 "Red,\n    green ,\n    - blue.\n"},
        TextCase{"hypertext_fields", "Hypertext", "see \x0bmap\x0eworld\x0f and \x0bnote\x0e\x0f.",
                 "map[world]\nnote\n"},
        TextCase{"hypertext_closing_mark_alone_is_skipped", "Hypertext", "x\x0f \x0b" "a\x0e" "b\x0f", "a[b]\n"},
        TextCase{"numerics_start_at_each_word_with_a_digit", "Numerics", "Call 555 1234 now",
                 "555 1234 now ...\n1234 now ...\n"},
        TextCase{"abstract_common_inside_a_longer_word", "Abstract", "other the cat", ".. cat"},
        TextCase{"abstract_drops_dashes", "Abstract", "well-known", " well known"},
        TextCase{"abstract_of_blanks", "Abstract", " \n\t ", ""},
        // UTF-8 is read and cut by its characters
        TextCase{"plain_text_of_every_script", "Plain Text", u8s(u8"cyr: Привет мир\nΚαλημέρα 日本語 Łódź café"),
                 u8s(u8"cyr: Привет мир\nΚαλημέρα 日本語 Łódź café")},
        TextCase{"numerics_cut_after_fifty_characters", "Numerics", "1 " + repeat(u8s(u8"ж"), 60),
                 "1 " + repeat(u8s(u8"ж"), 48) + "...\n"},
        TextCase{"abstract_of_words_of_every_script", "Abstract", u8s(u8"Привет the мир, Łódź 日本語"),
                 u8s(u8" Привет. мир, Łódź 日本語")}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(Abstract, CommonWordsBecomeFullStops) {
    Sources src;
    // The list has CR LF line ends, and neither may become part of a word. "The" matches "the"
    // despite its capital, and a common word is replaced together with the blank before it, as "on
    // a mat" becoming "on. mat" shows.
    src.common = "the\r\na\r\n";
    EXPECT_EQ(run(src, code_of("Abstract"), "The cat sat on a mat."), ". cat sat on. mat.");
}

// Here the source answers nullopt, which means no list at all. The report is then empty and does
// not fall back to the unshortened text.
TEST(Abstract, WithoutCommonWordsTheReportStaysEmpty) {
    Sources src;
    EXPECT_EQ(run(src, code_of("Abstract"), "The cat"), "");
}

TEST(ProperNounsList, LoadsTheDictionaryAroundIt) {
    Sources src;
    EXPECT_EQ(run(src, code_of("Proper Nouns"), "(Paris) and Rome"), "Paris\nRome\n");
    // The dictionary is called with 1 and then 0, once each, however many words are looked up
    // between.
    EXPECT_EQ(src.dictionary_calls, (std::vector<int32_t>{1, 0}));
}

// A capital is a capital in any script: a word is listed when lower-casing
// its first character changes it and the dictionary does not know the word
// in small letters, every time it occurs.
struct NounCase {
    const char* name;
    std::string text;
    std::vector<std::string> known;  // in small letters
    std::string report;
};
void PrintTo(const NounCase& c, std::ostream* os) { *os << c.name; }

class ProperNouns : public ::testing::TestWithParam<NounCase> {};

TEST_P(ProperNouns, ListCapitalisedWordsTheDictionaryDoesNotKnow) {
    Sources src;
    // The source matches exactly, so ÉCOLE is recognised by "école" only if the whole word is put
    // in small letters, beyond its first character and beyond ASCII.
    src.known = GetParam().known;
    EXPECT_EQ(run(src, code_of("Proper Nouns"), GetParam().text), GetParam().report);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ProperNouns,
    ::testing::Values(
        NounCase{"ascii_capitals", "(Paris) and Rome", {}, "Paris\nRome\n"},
        NounCase{"a_known_word_is_no_name", "(Paris) and Rome", {"rome"}, "Paris\n"},
        NounCase{"each_time_it_occurs", "Rome, Rome and rome", {}, "Rome\nRome\n"},
        NounCase{"latin_capitals_outside_ascii", u8s(u8"Łódź, Émile and Österreich; Zürich"), {},
                 u8s(u8"Łódź\nÉmile\nÖsterreich\nZürich\n")},
        NounCase{"cyrillic_and_greek_capitals", u8s(u8"Привет, Καλημέρα and Москва"), {},
                 u8s(u8"Привет\nΚαλημέρα\nМосква\n")},
        NounCase{"small_letters_of_every_script", u8s(u8"łódź émile привет καλημέρα"), {}, ""},
        NounCase{"letters_without_capitals", u8s(u8"日本語 and 東京"), {}, ""},
        NounCase{"known_in_small_letters_of_its_script", u8s(u8"Émile and ÉCOLE, Привет in MÜNCHEN or München"),
                 {u8s(u8"émile"), u8s(u8"école"), u8s(u8"привет"), u8s(u8"münchen")}, ""}),
    [](const ::testing::TestParamInfo<NounCase>& info) { return std::string(info.param.name); });

TEST(SentenceOne, FirstSentenceOrEightyCharactersOfEachListedObject) {
    Sources src;
    src.objects[4] = Obj{"Long", std::string(100, 'z')};
    src.objects[9] = Obj{"Short", "First one. Second."};
    // The rows list object 9 before object 4, and the report follows the rows, not the ids. The
    // row of object 77, which does not exist, and the row "short", which carries no id, add
    // nothing.
    src.entries = {"<Entire file>", util_object_line_of("Short", 9), util_object_line_of("Long", 4),
                   util_object_line_of("gone", 77), "short"};
    // With one object chosen the rows are not consulted. Its text has no full stop, so it is cut
    // after 80 of its 100 letters.
    EXPECT_EQ(run(src, code_of("Sentence 1"), "", 4), "[Long]\n" + std::string(80, 'z') + "\n");
    EXPECT_EQ(run(src, code_of("Sentence 1"), ""),
              "[Short]\nFirst one.\n[Long]\n" + std::string(80, 'z') + "\n");
    // A hundred characters of three bytes each: the cut at 80 characters leaves 40 pairs. Counting
    // bytes instead would cut far earlier.
    src.objects[4] = Obj{u8s(u8"Długi"), repeat(u8s(u8"日本"), 50)};
    EXPECT_EQ(run(src, code_of("Sentence 1"), "", 4), u8s(u8"[Długi]\n") + repeat(u8s(u8"日本"), 40) + "\n");
}

// ---- checklists, links and word lists

TEST(ChecklistWords, UpperCaseTheTokensThatEndAChecklistLine) {
    Sources src;
    // "home" stands right before the line feed and is raised; "go" is in the same line but
    // followed by a blank, so it stays small.
    src.checklist = "go home\n";
    EXPECT_EQ(run(src, code_of("Chklist Words"), "We go home now"), "We go HOME now");
}

TEST(ChecklistFrequency, CountsOccurrencesAfterABlankUpToSixteen) {
    Sources src;
    src.checklist = "item\nplan\n\nnever\n";
    std::string text;
    // Twenty occurrences are reported as 16, the highest count given.
    for (int i = 0; i < 20; ++i) text += " item";
    // "plan" reaches 2 because a match needs a blank before it but no word end after it, so
    // "planning" counts as well. The empty checklist line gives no row.
    text += " plan planning";
    EXPECT_EQ(run(src, code_of("Chklist Freq"), text), "item  16\nplan  2\nnever  0\n");
    EXPECT_EQ(run(src, code_of("Chklist Freq"), ""), "item  0\nplan  0\nnever  0\n");
    src.checklist = "";
    EXPECT_EQ(run(src, code_of("Chklist Freq"), text), "");
}

TEST(Links, OneObjectListsOutgoingThenIncomingLinks) {
    Sources src;
    src.objects = {{1, {"Hub", ""}}, {2, {"Left", ""}}, {3, {"Right", ""}}, {4, {"Source", ""}}, {5, {"Next", ""}}};
    // The third value is the route. The list holds sequence links in both directions between Hub
    // and Next, and one link to object 99, which does not exist.
    src.links = {{4, 1, 0}, {1, 2, 0}, {1, 3, 1}, {5, 1, analysis_route_sequence}, {1, 5, analysis_route_sequence},
                 {1, 99, 0}};
    // For a single object the sequence link coming in from Next is listed, but the one going out
    // to Next is not. The link to 99 is left out for want of a label.
    EXPECT_EQ(run(src, code_of("Links"), "", 1), "Link to: Left\nLink to: Right\nLink fr: Source\nLink fr: Next\n");
    // For the entire file both sequence links are left out, so Next does not appear.
    EXPECT_EQ(run(src, code_of("Links"), ""), "Source ---> Hub\nHub ---> Left\nHub ---> Right\n");
    // Causes are the objects where a link starts and Effects those where one ends, sequence links
    // aside. Hub starts two such links and is named once.
    EXPECT_EQ(run(src, code_of("ID:Causes"), ""), "Hub\nSource\n");
    EXPECT_EQ(run(src, code_of("ID:Effects"), ""), "Hub\nLeft\nRight\n");
}

TEST(WordLists, IndexLinesCarryTheCountAndWordLengthTheLength) {
    Sources src;
    // The five digits in front are 30000 less the figure: 29998 stands for 2 and 29995 for 5. An
    // ascending sort of such lines therefore puts the largest figure first.
    src.word_lists[1] = {"29998word", "29999other"};
    src.word_lists[2] = {"29995other", "29996word"};
    EXPECT_EQ(run(src, code_of("Index"), "x"), "word   2\nother   1\n");
    EXPECT_EQ(run(src, code_of("Word Length"), "x"), "other   5\nword   4\n");
    // A line without the number ends the report there: "other" comes after it and is no longer
    // written.
    src.word_lists[1] = {"29998word", "bad", "29999other"};
    EXPECT_EQ(run(src, code_of("Index"), "x"), "word   2\n");
    src.word_lists[3] = {"teh", "wrod"};
    src.dictionary_calls.clear();
    EXPECT_EQ(run(src, code_of("Spell Error"), "x"), "teh\nwrod\n");
    EXPECT_EQ(src.dictionary_calls, (std::vector<int32_t>{1, 0}));
}

TEST(Outline, SortedLabelsIgnoreCaseAndEndWithoutLineFeed) {
    Sources src;
    src.outlines[2] = "1 beta\n    1.1 Alpha\n";
    // The source is unsorted and ends in empty lines. Sorting puts Alpha before beta in spite of
    // its capital, and the empty lines go along with the last line feed.
    src.outlines[3] = "beta\nAlpha\ngamma\n\n";
    src.outlines[4] = "loose\n";
    // The scope "x" merely has to be there; the text of these analyses comes from the outline of
    // modes 3, 2 and 4.
    EXPECT_EQ(run(src, code_of("ID:Sorted"), "x"), "Alpha\nbeta\ngamma");
    EXPECT_EQ(run(src, code_of("ID:Sequenced"), "x"), "1 beta\n    1.1 Alpha\n");
    EXPECT_EQ(run(src, code_of("ID:Isolated"), "x"), "loose\n");
}

TEST(Dispatcher, NoScopeOrAnUnknownCodeLeavesTheReportEmpty) {
    Sources src;
    // The scope is left unset, and one state serves all the formats in turn.
    AnalyzerState st;
    for (const AnalysisFormat& f : analyze_formats()) {
        Report out;
        // Old text shows that the report is actively emptied; without it, an analysis that wrote
        // nothing would pass unnoticed.
        out.text = "old";
        analyze_run(src, st, out, f.code);
        EXPECT_EQ(out.text, "") << f.name;
        EXPECT_EQ(out.finished, 1);
    }
    EXPECT_EQ(run(src, 99, "text"), "");
    EXPECT_EQ(analyze_formats().size(), 21u);
    // A row of the list and a code are different numbers: row 0 has code 1, but row 20, the last
    // of 21, has code 12. Row 21 is past the end and gives no code.
    EXPECT_EQ(analyze_code_of_row(0), 1);
    EXPECT_EQ(analyze_code_of_row(20), 12);
    EXPECT_EQ(analyze_code_of_row(21), std::nullopt);
}

}  // namespace
}  // namespace vp

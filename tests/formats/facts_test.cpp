#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <charconv>
#include <string>
#include <vector>

#include "fakes/file_size_limit.h"
#include "formats/codec.h"
#include "formats/facts.h"

namespace vp {
namespace {

struct P {
    static constexpr std::string_view fact_name = "p_";
    int32_t key = 0, value = 0;
    auto fields() { return std::tie(key, value); }
    auto fields() const { return std::tie(key, value); }
    friend bool operator==(const P&, const P&) = default;
};
struct Q {
    static constexpr std::string_view fact_name = "q_";
    int32_t key = 0;
    std::string text;
    auto fields() { return std::tie(key, text); }
    auto fields() const { return std::tie(key, text); }
    friend bool operator==(const Q&, const Q&) = default;
};
struct U {  // one argument of each unsigned and small kind
    static constexpr std::string_view fact_name = "u_";
    uint32_t a = 0;
    uint16_t b = 0;
    int16_t c = 0;
    uint8_t d = 0;
    int8_t e = 0;
    auto fields() { return std::tie(a, b, c, d, e); }
    auto fields() const { return std::tie(a, b, c, d, e); }
    friend bool operator==(const U&, const U&) = default;
};
struct L {
    static constexpr std::string_view fact_name = "l_";
    std::vector<int32_t> list;
    auto fields() { return std::tie(list); }
    auto fields() const { return std::tie(list); }
    friend bool operator==(const L&, const L&) = default;
};
struct SL {
    static constexpr std::string_view fact_name = "sl_";
    std::vector<std::string> list;
    auto fields() { return std::tie(list); }
    auto fields() const { return std::tie(list); }
    friend bool operator==(const SL&, const SL&) = default;
};
struct C {
    static constexpr std::string_view fact_name = "c_";
    FactChar ch;
    ByteBlock block;
    double real = 0;
    auto fields() { return std::tie(ch, block, real); }
    auto fields() const { return std::tie(ch, block, real); }
    friend bool operator==(const C&, const C&) = default;
};
struct Bare {
    static constexpr std::string_view fact_name = "bare_";
    auto fields() { return std::tuple<>(); }
    auto fields() const { return std::tuple<>(); }
    friend bool operator==(const Bare&, const Bare&) = default;
};

using Section = FactSection<P, Q, U, L, SL, C, Bare>;
using Fact = std::variant<P, Q, U, L, SL, C, Bare>;

// Reads text; answers the facts read and the error number (0 when none).
std::pair<std::vector<Fact>, int> read(std::string_view text) {
    std::vector<Fact> out;
    try {
        Section::read_text(text, [&](auto&& f) { out.emplace_back(std::move(f)); });
    } catch (const FactError& e) {
        return {out, e.number()};
    }
    return {out, 0};
}

int error_of(std::string_view text) { return read(text).second; }

struct ErrorCase {
    const char* line;
    int error;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << '"' << c.line << "\" -> " << c.error; }

class ReaderErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ReaderErrors, RaisesItsNumber) {
    EXPECT_EQ(error_of(GetParam().line), GetParam().error) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderErrors,
    ::testing::Values(
        // numbers that do not start with a digit of their base
        ErrorCase{"p_(a,1)", 1401}, ErrorCase{"p_(+1,1)", 1401}, ErrorCase{"p_(- 1,1)", 1401},
        ErrorCase{"p_(\"1\",1)", 1401}, ErrorCase{"p_(0x,1)", 1401}, ErrorCase{"p_(0o9,1)", 1401},
        ErrorCase{"u_(-0,0,0,0,0)", 1401}, ErrorCase{"u_(0,-1,0,0,0)", 1401}, ErrorCase{"u_(0,0,0,-1,0)", 1401},
        ErrorCase{"l_([1,])", 1401},
        // numbers too large for 32 bits or for their kind
        ErrorCase{"p_(2147483648,1)", 1031}, ErrorCase{"p_(4294967296,1)", 1031},
        ErrorCase{"p_(-2147483649,1)", 1031}, ErrorCase{"u_(4294967296,0,0,0,0)", 1031},
        ErrorCase{"u_(0,65536,0,0,0)", 1031}, ErrorCase{"u_(0,0,32768,0,0)", 1031},
        ErrorCase{"u_(0,0,-32769,0,0)", 1031}, ErrorCase{"u_(0,0,0,256,0)", 1031},
        ErrorCase{"u_(0,0,0,0,128)", 1031}, ErrorCase{"u_(0,0,0,0,-129)", 1031},
        ErrorCase{"p_(0x100000000,1)", 1031}, ErrorCase{"p_(99999999999999999999999,1)", 1031},
        ErrorCase{"p_(1234567890123456789,1)", 1031}, ErrorCase{"p_(0000000000000000000004294967296,1)", 1031},
        // reals, strings, characters, lists, byte blocks
        ErrorCase{"c_('a',$[00],x)", 1402}, ErrorCase{"q_(1,2)", 1403}, ErrorCase{"q_(1,abc)", 1403},
        ErrorCase{"c_('ab',$[00],1)", 1404}, ErrorCase{"c_(a,$[00],1)", 1404},
        ErrorCase{"l_(1)", 1405}, ErrorCase{"c_('a',$00,1)", 1405}, ErrorCase{"c_('a',$[00,1)", 1401},
        ErrorCase{"l_([1;2])", 1406}, ErrorCase{"l_([1 2])", 1406}, ErrorCase{"sl_([\"a\"])", 0},
        ErrorCase{"sl_([\"a])", 1406}, ErrorCase{"c_('a',[00],1)", 1410}, ErrorCase{"c_('a',$[0G],1)", 1401},
        // names
        ErrorCase{"x_(1,1)", 1407}, ErrorCase{"P_(1,1)", 1407}, ErrorCase{"p_ (1,1)", 1407},
        ErrorCase{"\n", 1407}, ErrorCase{"   ", 1407}, ErrorCase{"% comment", 1407},
        // parentheses and argument lists
        ErrorCase{"p_", 1408}, ErrorCase{"p_)1,1)", 1408}, ErrorCase{"p_,1", 1408}, ErrorCase{"p_(1)", 1409},
        ErrorCase{"p_(1,1,1)", 1409}, ErrorCase{"p_(1;1)", 1409}, ErrorCase{"p_(1,1x)", 1409},
        // a line that ends inside a number or right after it
        ErrorCase{"p_(1,-", 1401}, ErrorCase{"p_(1,2", 1409}, ErrorCase{"p_(-", 1401},
        ErrorCase{"u_(-1,0,0,0,0)", 1401}, ErrorCase{"u_(0,0,0,0,-", 1401},
        ErrorCase{"q_(1,\"abc)", 1409}));

TEST(FactReader, AcceptsTheForms) {
    struct Ok {
        const char* line;
        Fact fact;
    };
    const Ok cases[] = {
        {"p_( 1 , 2 )", P{1, 2}},
        {"p_(1,2)trailing text", P{1, 2}},
        {"p_(0x7FFFFFFF,0X1f)", P{2147483647, 31}},
        {"p_(0o17,010)", P{15, 10}},
        {"p_(-0,-5)", P{0, -5}},
        {"p_(00000000000000000000000000042,007)", P{42, 7}},
        {"p_(0,0)", P{0, 0}},
        {"p_(-0000000000000000002147483648,0000000002147483647)", P{INT32_MIN, INT32_MAX}},
        {"p_(-2147483648,2147483647)", P{INT32_MIN, INT32_MAX}},
        {"u_(4294967295,65535,-32768,255,-128)", U{4294967295u, 65535, -32768, 255, -128}},
        {"u_(0,-0,-0,-0,-0)", U{0, 0, 0, 0, 0}},
        {"u_(0000000004294967295,-00000,32767,0255,127)", U{4294967295u, 0, 32767, 255, 127}},
        {"l_([])", L{}},
        {"l_( [ 1 , -2 ,3 ] )", L{{1, -2, 3}}},
        {"q_(3,\"a\\x\")", Q{3, "a\\x"}},
        {"c_('\\n',$[0a, FF ,00],1.5)", C{{'\n'}, {{0x0A, 0xFF, 0x00}}, 1.5}},
        {"c_(''',$[7F],-2e3)", C{{'\''}, {{0x7F}}, -2000.0}},
        {"c_('\\',$[00],0)", C{{'\\'}, {{0}}, 0.0}},
        {"bare_", Bare{}},
    };
    for (const Ok& c : cases) {
        auto [facts, err] = read(c.line);
        EXPECT_EQ(err, 0) << c.line;
        ASSERT_EQ(facts.size(), 1u) << c.line;
        EXPECT_TRUE(facts[0] == c.fact) << c.line;
    }
}

TEST(FactReader, FactsBeforeABadLineStay) {
    auto [facts, err] = read("p_(1,1)\r\np_(2,2)\r\np_(3,x)\r\np_(4,4)\r\n");
    EXPECT_EQ(err, 1401);
    ASSERT_EQ(facts.size(), 2u);
    EXPECT_TRUE(facts[1] == Fact(P{2, 2}));
}

TEST(FactReader, LineEndsAndEmptyLines) {
    EXPECT_EQ(read("p_(1,1)\np_(2,2)\n").first.size(), 2u);
    EXPECT_EQ(read("p_(1,1)\r\np_(2,2)").first.size(), 2u);  // last line without a break
    EXPECT_EQ(read("").first.size(), 0u);
    EXPECT_EQ(read("").second, 0);
    // A second line break at the very end is an empty line.
    auto [facts, err] = read("p_(1,1)\r\n\r\n");
    EXPECT_EQ(err, 1407);
    EXPECT_EQ(facts.size(), 1u);
    // Carriage returns are dropped wherever they stand.
    auto [f2, e2] = read("p_(1,\r2)\r\r\n");
    EXPECT_EQ(e2, 0);
    EXPECT_TRUE(f2.at(0) == Fact(P{1, 2}));
}

// Carriage returns are dropped wherever they stand in a line, also where
// the line's bytes are looked at sixteen at a time: lines of every length
// up to past two such blocks, with a carriage return at every place, ended
// by CR LF, by LF or by the end of the text.
TEST(FactReader, CarriageReturnsAreDroppedAtEveryPlaceOfALine) {
    for (size_t pad = 0; pad < 40; ++pad) {
        const std::string text(pad, 'a');
        const std::string line = "q_(1,\"" + text + "\")";
        for (size_t cr = 0; cr <= line.size() + 1; ++cr) {
            std::string with_cr = line;
            if (cr <= line.size()) with_cr.insert(cr, "\r");
            for (const char* end : {"\r\n", "\n", ""}) {
                const std::string all = with_cr + end + "p_(2,2)" + end;
                SCOPED_TRACE(::testing::PrintToString(all));
                const auto [facts, error] = read(all);
                EXPECT_EQ(error, 0);
                // Without a line end the second fact is text after the first.
                ASSERT_EQ(facts.size(), std::string_view(end).empty() ? 1u : 2u);
                EXPECT_TRUE(facts[0] == Fact(Q{1, text}));
                if (facts.size() == 2) EXPECT_TRUE(facts[1] == Fact(P{2, 2}));
            }
        }
    }
}

// A number reads the same, value or error, wherever it stands in its line
// and however many bytes follow it there (a number with eight bytes after
// it is read a word at a time, one near the line's end byte by byte), and
// a plain decimal reads as std::from_chars reads it.
TEST(FactReader, NumbersReadTheSameWhateverFollowsThem) {
    const char* const numbers[] = {
        "0", "7", "9", "10", "42", "-5", "-0", "007", "0000007", "00000007", "000000007", "1234567", "12345678",
        "123456789", "1234567890", "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967295",
        "4294967296", "65535", "65536", "255", "256", "127", "128", "-128", "-129", "32767", "32768", "-32768",
        "-32769", "0x1F", "0X7fffffff", "0o17", "0O7", "0x", "1x", "9o", "0o9", "- 1", " 5", "+1", "5 ", "-",
        "99999999999", "0000000000000000000042", "9999999", "-9999999", "x1", "/", ":"};
    // p_ holds two 32-bit numbers, u_ one of each other kind.
    struct Place {
        const char* before;
        const char* after;
    };
    const Place places[] = {{"p_(", ",0)"}, {"p_(0,", ")"}, {"u_(", ",0,0,0,0)"}, {"u_(0,", ",0,0,0)"},
                            {"u_(0,0,", ",0,0)"}, {"u_(0,0,0,", ",0)"}, {"u_(0,0,0,0,", ")"}};
    for (const char* n : numbers)
        for (const Place& at : places) {
            const std::string line = std::string(at.before) + n + at.after;
            SCOPED_TRACE(line);
            const auto [short_facts, short_error] = read(line);
            const auto [long_facts, long_error] = read(line + " and a long text after the fact");
            EXPECT_EQ(short_error, long_error);
            ASSERT_EQ(short_facts.size(), long_facts.size());
            if (!short_facts.empty()) EXPECT_TRUE(short_facts[0] == long_facts[0]);
            // In a 32-bit place a plain decimal of up to nine digits is its value.
            const std::string_view text(n);
            const bool plain = !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789-") == text.npos &&
                               text.find('-', 1) == text.npos && text != "-";
            if (plain && std::string_view(at.before).starts_with("p_")) {
                int32_t want = 0;
                std::from_chars(text.data(), text.data() + text.size(), want);
                ASSERT_EQ(short_error, 0);
                const P& got = std::get<P>(short_facts.at(0));
                EXPECT_EQ(std::string_view(at.before) == "p_(" ? got.key : got.value, want);
            }
        }
}

TEST(FactWriter, RoundTripKeepsEveryByte) {
    std::string all_bytes;
    for (int b = 1; b < 256; ++b) all_bytes.push_back(char(b));
    const std::vector<Fact> facts = {
        P{INT32_MIN, INT32_MAX},
        Q{1, "line\nfeed\rreturn \"quoted\" back\\slash\ttab"},
        Q{2, all_bytes},
        Q{3, ""},
        Q{4, "\\n is not a line feed"},
        U{4294967295u, 65535, -32768, 255, -128},
        L{{-1, 0, 1}},
        L{},
        SL{{"a,b", "c]d", ""}},
        C{{'\r'}, {{0, 1, 254}}, 0.1},
        C{{'\0'}, {{9}}, 123456.789},
        Bare{},
    };
    FactWriter w;
    for (const Fact& f : facts) std::visit([&](const auto& r) { w.add(r); }, f);
    auto [back, err] = read(w.text());
    ASSERT_EQ(err, 0);
    ASSERT_EQ(back.size(), facts.size());
    for (size_t i = 0; i < facts.size(); ++i) EXPECT_TRUE(back[i] == facts[i]) << i;
}

TEST(FactWriter, WritesTheExactText) {
    FactWriter w;
    w.add(P{1, -1});
    w.add(Q{350, "a\"b\\c\nd\re"});
    w.add(L{{1, 2}});
    w.add(C{{'x'}, {{0xAB, 0x01}}, 2.5});
    w.add(Bare{});
    EXPECT_EQ(w.text(),
              "p_(1,-1)\r\n"
              "q_(350,\"a\\\"b\\\\c\\nd\\re\")\r\n"
              "l_([1,2])\r\n"
              "c_('x',$[AB,01],2.5)\r\n"
              "bare_\r\n");
}

class FactFiles : public ::testing::Test {
protected:
    std::string path(const char* name) { return from_qstring(dir_.path()) + "/" + name; }
    QTemporaryDir dir_;
};

TEST_F(FactFiles, SaveThenConsultGivesTheSameFacts) {
    FactWriter w;
    w.add(P{1, 1});
    w.add(Q{2, "\xE9t\xE9"});
    w.save(path("a.vrn"));
    std::vector<Fact> back;
    Section::consult(path("a.vrn"), [&](auto&& f) { back.emplace_back(std::move(f)); });
    ASSERT_EQ(back.size(), 2u);
    EXPECT_TRUE(back[1] == Fact(Q{2, "\xE9t\xE9"}));
}

TEST_F(FactFiles, MissingFileAndFolderGiveTheirNumbers) {
    auto sink = [](auto&&) {};
    try {
        Section::consult(path("none.vrn"), sink);
        FAIL();
    } catch (const FactError& e) {
        EXPECT_EQ(e.number(), 7002);
    }
    try {
        Section::consult(path("nodir/none.vrn"), sink);
        FAIL();
    } catch (const FactError& e) {
        EXPECT_EQ(e.number(), 7003);
    }
    FactWriter w;
    w.add(P{1, 1});
    try {
        w.save(path("nodir/a.vrn"));
        FAIL();
    } catch (const FactError& e) {
        EXPECT_EQ(e.number(), 7003);
    }
}

TEST_F(FactFiles, FailedSaveLeavesTheOldFileWhole) {
    FactWriter first;
    first.add(P{1, 1});
    first.save(path("keep.vrn"));
    // Limit the size of files this process may write, so that the new text
    // cannot be written whole (this holds for every user, root included).
    FactWriter second;
    for (int i = 0; i < 20000; ++i) second.add(Q{i, "a fairly long text to make the file large"});
    int err = 0;
    {
        test::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.ok());
        try {
            second.save(path("keep.vrn"));
        } catch (const FactError& e) {
            err = e.number();
        }
    }
    EXPECT_GT(err, 7000);
    QFile f(dir_.filePath("keep.vrn"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("p_(1,1)\r\n"));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"keep.vrn"});
}

TEST_F(FactFiles, OverlongLineIsRefused) {
    // One line of more than 64 MiB without a line feed.
    std::string big(fact_max_line + 16, 'x');
    {
        QFile f(dir_.filePath("big.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("p_(1,1)\n");
        f.write(big.data(), qint64(big.size()));
    }
    std::vector<Fact> back;
    try {
        Section::consult(path("big.txt"), [&](auto&& f) { back.emplace_back(std::move(f)); });
        FAIL();
    } catch (const FactError& e) {
        EXPECT_EQ(e.number(), 1411);
    }
    EXPECT_EQ(back.size(), 1u);
}

}  // namespace
}  // namespace vp

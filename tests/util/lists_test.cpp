#include <QCollator>
#include <QLocale>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "util/lists.h"

namespace vp {
namespace {

using Strings = std::vector<std::string>;
using Ints = std::vector<int32_t>;

TEST(Lists, MembershipAppendNthLength) {
    EXPECT_TRUE(util_is_member(7, Ints{3, 7}));
    EXPECT_FALSE(util_is_member(5, Ints{3, 7}));
    EXPECT_TRUE(util_is_member(uint16_t(40000), std::vector<uint16_t>{40000}));
    EXPECT_EQ(util_append(Ints{1, 2}, Ints{3}), (Ints{1, 2, 3}));
    EXPECT_EQ(util_append(std::vector<char>{'a'}, std::vector<char>{'b'}), (std::vector<char>{'a', 'b'}));

    Ints l{10, 20, 30};
    EXPECT_EQ(util_nth(1, l), 10);
    EXPECT_EQ(util_nth(3, l), 30);
    EXPECT_FALSE(util_nth(0, l).has_value());
    EXPECT_FALSE(util_nth(4, l).has_value());
    Strings s{"a", "b"};
    EXPECT_EQ(util_nth_string(2, s), "b");
    EXPECT_EQ(util_nth_string(0, s), "");
    EXPECT_EQ(util_nth_string(3, s), "");

    EXPECT_EQ(util_length(l, 0), 3);
    EXPECT_EQ(util_length(s, 5), 7);
}

TEST(Lists, ExtremesCompareByElementType) {
    EXPECT_EQ(util_max_list16({40000, 5}, 0), 40000);
    EXPECT_EQ(util_max_list(Ints{-1, -5}, -10), -1);
    EXPECT_EQ(util_max_list(Ints{}, -10), -10);
    EXPECT_EQ(util_min_list(Ints{4, -2, 9}, 0), -2);
    EXPECT_EQ(util_min_string({"b", "ab"}, "b"), "ab");
    EXPECT_EQ(util_min_string({}, "32000 "), "32000 ");
    // Bytes compare as unsigned: an accented letter comes after 'z'.
    EXPECT_EQ(util_min_string({"\xE9t\xE9", "zoo"}, "\xFF"), "zoo");
    EXPECT_EQ(util_min_string({"abc", "ab"}, "b"), "ab");
}

TEST(Lists, IndexOfAndReverse) {
    EXPECT_EQ(util_index_of(7, Ints{3, 7, 7}, 0), 1);
    EXPECT_EQ(util_index_of(7, Ints{3, 7, 7}, 1), 2);
    EXPECT_FALSE(util_index_of(8, Ints{3, 7}, 0).has_value());
    EXPECT_EQ(util_index_of(std::string("b"), Strings{"a", "b"}, 0), 1);
    EXPECT_FALSE(util_index_of(std::string("B"), Strings{"a", "b"}, 0).has_value());
    EXPECT_EQ(util_reverse(Strings{"a", "b"}, Strings{"z"}), (Strings{"b", "a", "z"}));
    EXPECT_EQ(util_reverse(Ints{}, Ints{}), Ints{});
}

TEST(Sorting, IgnoresCaseAndKeepsEveryString) {
    Strings sorted = util_sort_strings({"beta", "Alpha", "alpha", "Gamma", ""});
    ASSERT_EQ(sorted.size(), 5u);
    EXPECT_EQ(sorted[0], "");
    EXPECT_TRUE((sorted[1] == "Alpha" && sorted[2] == "alpha") || (sorted[1] == "alpha" && sorted[2] == "Alpha"));
    EXPECT_EQ(sorted[3], "beta");
    EXPECT_EQ(sorted[4], "Gamma");
}

TEST(Sorting, KeepsDuplicatesAndHandlesWindows1252Letters) {
    EXPECT_EQ(util_sort_strings({"b", "a", "b", "a"}), (Strings{"a", "a", "b", "b"}));
    // "\xC9" is a capital E with an acute accent: in an English locale it
    // sorts among the e's, not after 'z' as its byte value would.
    QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Strings sorted = util_sort_strings({"zebra", "\xC9" "clair", "apple"});
    QLocale::setDefault(previous);
    EXPECT_EQ(sorted, (Strings{"apple", "\xC9" "clair", "zebra"}));
    EXPECT_TRUE(util_sort_strings({}).empty());
}

// The keys made once per text order the texts as the collator compares
// them, letter case ignored and equal texts in their order, in the C locale
// (where Qt's own keys would keep the case) and in collating ones.
TEST(Sorting, KeysOrderTextsAsTheCollatorComparesThem) {
    std::vector<QString> texts = {
        QStringLiteral("beta"), QStringLiteral("Alpha"), QStringLiteral("alpha"), QStringLiteral("Gamma"),
        QString(), QStringLiteral("Éclair"), QStringLiteral("eclair"), QStringLiteral("ALPHA"),
        QStringLiteral("Zebra"), QStringLiteral("apple"), QStringLiteral("b--->a <>"), QStringLiteral("B--->A <>"),
        QStringLiteral("ße"), QStringLiteral("se"), QStringLiteral("10"), QStringLiteral("9")};
    // Texts alike in their first sixteen characters and beyond, texts with
    // surrogate pairs (letters of two cases among them), a zero character,
    // characters above the surrogates, and rows as Find Links lists them,
    // in either letter case.
    texts.insert(texts.end(),
                 {QStringLiteral("Object 12345--->Object 2 <>"), QStringLiteral("object 12345--->object 1 <>"),
                  QStringLiteral("OBJECT 12345--->"), QStringLiteral("object 12345---"),
                  QStringLiteral("a long common beginning, then x"), QStringLiteral("A LONG COMMON BEGINNING, THEN W"),
                  QStringLiteral("\U00010400 deseret"), QStringLiteral("\U00010428 Deseret"), QStringLiteral("a\U0001F600b"),
                  QStringLiteral("a\uE000b"), QStringLiteral("A\uFB01"), QString::fromUtf16(u"ab\0c", 4), QStringLiteral("ab"),
                  QStringLiteral("Σίσυφος"), QStringLiteral("σίσυφοσ")});
    for (int i = 0; i < 120; ++i)
        texts.push_back(QStringLiteral("%1 %2--->Object %3 <%4>")
                            .arg(i % 3 ? QStringLiteral("Object") : QStringLiteral("OBJECT"))
                            .arg((i * 37) % 50)
                            .arg((i * 11) % 7)
                            .arg(i % 2 ? QString() : QStringLiteral("step")));
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Swedish)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale previous;
        QLocale::setDefault(locale);
        const QCollator order = util_sort_collator();
        QLocale::setDefault(previous);
        std::vector<uint32_t> compared(texts.size());
        for (uint32_t i = 0; i < compared.size(); ++i) compared[i] = i;
        std::stable_sort(compared.begin(), compared.end(),
                         [&](uint32_t a, uint32_t b) { return order.compare(texts[a], texts[b]) < 0; });
        std::vector<UtilSortKey> keys;
        for (const QString& t : texts) keys.emplace_back(order, t);
        EXPECT_EQ(util_sort_order(keys), compared);
    }
    EXPECT_TRUE(util_sort_order({}).empty());
}

}  // namespace
}  // namespace vp

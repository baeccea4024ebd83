// The small dictionaries of the word tests: a word list of four groups, the
// rules, the common words and a custom dictionary, in a fresh program
// directory.
#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include <string>
#include <string_view>

#include "formats/whole_file.h"
#include "test_support.h"
#include "util/context.h"
#include "util/paths.h"
#include "words/spell_dictionary.h"

namespace vp::test {

// The rules of the small dictionaries: the word itself, a plural "s", the
// prefix "un", and the whole-word groups QX (US) and QY (UK).
constexpr std::string_view fixture_rules =
    "e_(\"\",\"\")\r\n"
    "e_(\"s\",\"\")\r\n"
    "e_(\"ize\",\"\")\r\n"
    "b_(\"un\")\r\n"
    "lang_para_(0,\"qx\",\"ize\",\"ized\",\"izes\",\"izing\",\"ization\")\r\n"
    "lang_para_(1,\"qy\",\"ise\",\"ised\",\"ises\",\"ising\",\"isation\")\r\n"
    "msg_(3,\"Unknown word\")\r\n"
    "prev_word_(\"\")\r\n";

// The lines need not stand in key order.
constexpr std::string_view fixture_words =
    "AB andon ase \r\n"
    "RE al ad \r\n"
    "QX color \r\n"
    "QY colour \r\n";

class SpellDictionaryTest : public ContextTest<UtilContext> {
protected:
    void SetUp() override {
        write("spell.txt", fixture_words);
        write("root.kba", fixture_rules);
        write("comwords.txt", "bathe\nof\n");
        write("custdict.kba", "\r\nTeaspoon\r\nGrep");
    }
    void write(const std::string& name, std::string_view bytes) { write_whole_file(path(name), bytes); }
    std::string read(const std::string& name) { return read_whole_file(path(name)); }
    SpellFiles files() {
        return {path("spell.txt"), path("spell.kba"), path("root.kba"), path("comwords.txt"), path("custdict.kba")};
    }
    void age(const std::string& name, int seconds) {
        QFile f(QString::fromStdString(path(name)));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime);
    }
    // The reports "Loading <name> ..." of the file Name.
    int loading_reports(const std::string& name) {
        int n = 0;
        for (const auto& b : boxes().shown) n += b.text.starts_with("Loading " + path(name) + " ");
        return n;
    }
    int32_t language = 0;
    SpellDictionary dict{files(), [this] { return language; }};
};

}  // namespace vp::test

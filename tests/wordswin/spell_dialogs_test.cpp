// The spelling checker's dialogs in the started program: Spell Check on an
// object's text window (report, Change, the window-less error) and Random
// Words (rows, joining, the choices kept for the next opening).
#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "commands/commands_fixture.h"
#include "dialog_driver.h"
#include "files/settings.h"
#include "files/spelling_service.h"
#include "formats/whole_file.h"
#include "store/access.h"
#include "store/changed_flag.h"
#include "store/lookups.h"
#include "textwin/hyper_editor.h"
#include "textwin/text_window.h"
#include "textwin/text_windows.h"
#include "textwin/textwin_state.h"
#include "view/window_readers.h"
#include "words/spell_fixture.h"
#include "wordswin/spell_dialogs.h"

namespace vp::test {
namespace {

class SpellDialogsTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        write("spell.txt", fixture_words);
        write("root.kba", std::string(fixture_rules) + "msg_(2,\"End\")\r\n");
        write("comwords.txt", "bathe\nof\n");
        write("custdict.kba", "");
    }
    void TearDown() override {
        while (Dialog* d = spell_dialog()) d->destroy();
    }
    void write(const std::string& name, std::string_view text) { write_whole_file(path(name), text); }
    Dialog* spell_dialog() {
        const std::vector<QWidget*> open = app_find_modeless_dialogs(prog(), dlg_spell_check);
        return open.empty() ? nullptr : Dialog::of(open.front());
    }
    // Opens a text window, focused, with the caret at the start.
    TextWindow* open_focused(uint16_t id, const std::string& file, int32_t kind) {
        prog().services.text_file_windows->tw_open(id, file, kind);
        const TextWindowRec* last = prog().registry.tw_inst.last();
        TextWindow* w = last ? tw_window_of(last->window) : nullptr;
        if (!w) return nullptr;
        w->deliver(Event::of(e_getfocus));
        w->editor().go_to(1);
        return w;
    }
    TextWindow* open_object(uint16_t id, const std::string& text) {
        add_object(id, "Note");
        JRec o = *doc_get_object(prog().doc, id);
        o.ext = text;
        prog().doc.j.remove_all([id](const JRec& r) { return r.id == id; });
        prog().doc.j.append(o);
        return open_focused(id, "", tw_kind_object_text);
    }
    TextWindow* open_file(const std::string& name, const std::string& bytes) {
        write(name, bytes);
        return open_focused(0, path(name), tw_kind_text_file);
    }
    // Opens object 1's text window on the text, then Spell Check, and
    // presses Start: the dialog, with the window.
    std::pair<Dialog*, TextWindow*> start_check_on(const std::string& text) {
        TextWindow* w = open_object(1, text);
        if (!w) return {nullptr, nullptr};
        send(mid_spell_check);
        Dialog* d = spell_dialog();
        if (d) click(*d, spell_start);
        return {d, w};
    }
};

TEST_F(SpellDialogsTest, TheProgramChecksTypedWordsWithItsDictionaries) {
    SpellingService* s = prog().services.spelling;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->spell_check_word("abandons"), std::optional<bool>(true));
    EXPECT_EQ(s->spell_check_word("zzzq"), std::optional<bool>(false));
}

TEST_F(SpellDialogsTest, AMisspeltWordIsReportedAndChangedThroughTheTextWindow) {
    TextWindow* w = open_object(1, "the zzzq cat");
    ASSERT_TRUE(w);
    file_clear_document_changed(prog());
    send(mid_spell_check);
    Dialog* d = spell_dialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->text(spell_status), "Press Start button");
    click(*d, spell_start);
    EXPECT_EQ(d->text(spell_word), "zzzq");
    EXPECT_EQ(d->text(spell_status), "Unknown word");
    EXPECT_EQ(w->editor().caret(), 5);  // before the word
    EXPECT_FALSE(d->is_enabled(spell_start));
    EXPECT_TRUE(d->is_enabled(spell_allow));
    EXPECT_FALSE(d->is_enabled(spell_change));
    // Change stays off until the correction is edited.
    erase_all(*d, spell_correction);
    type(*d, spell_correction, "abase");
    EXPECT_TRUE(d->is_enabled(spell_change));
    click(*d, spell_change);
    EXPECT_EQ(w->editor().stored_text(), "the abase cat");
    EXPECT_TRUE(file_document_changed(prog()));
    EXPECT_EQ(d->text(spell_status), "Check successful");
    EXPECT_TRUE(d->is_enabled(spell_start));
    // A second Spell Check while one is open opens nothing.
    send(mid_spell_check);
    EXPECT_EQ(app_find_modeless_dialogs(prog(), dlg_spell_check).size(), 1u);
}

TEST_F(SpellDialogsTest, AllowPassesTheWordAndGoesOn) {
    const auto [d, w] = start_check_on("zzzq abase zzzx and more");
    ASSERT_TRUE(d && w);
    EXPECT_EQ(d->text(spell_word), "zzzq");
    click(*d, spell_allow);
    EXPECT_EQ(d->text(spell_word), "zzzx");
    EXPECT_EQ(w->editor().caret(), 12);
}

// The text window of a reported word closes: the report goes with it, and
// the dialog asks for Start again instead of waiting with Start greyed.
TEST_F(SpellDialogsTest, AReportWhoseWindowClosesGivesStartBack) {
    const auto [d, w] = start_check_on("the zzzq cat");
    ASSERT_TRUE(d && w);
    ASSERT_EQ(d->text(spell_word), "zzzq");
    ASSERT_FALSE(d->is_enabled(spell_start));
    ASSERT_TRUE(w->request_close());
    EXPECT_TRUE(d->is_enabled(spell_start));
    EXPECT_EQ(d->text(spell_status), "Press Start button");
    EXPECT_FALSE(d->is_enabled(spell_allow));
    EXPECT_FALSE(d->is_enabled(spell_change));
    // Start on no window says so; on a window opened again it checks.
    click(*d, spell_start);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"No textwindow opened or empty textwindow"});
    ASSERT_TRUE(open_object(1, "the zzzq cat"));
    click(*d, spell_start);
    EXPECT_EQ(d->text(spell_word), "zzzq");
    EXPECT_TRUE(d->is_enabled(spell_allow));
}

std::string u8s(const char8_t* s) { return std::string(reinterpret_cast<const char*>(s)); }

// A UTF-8 text file is checked word by word, never byte by byte: a word
// the dictionaries can hold is reported as written, a word of characters
// they cannot hold is passed over whole; Allow goes on three characters
// past the word, and Change writes the correction into the UTF-8 text.
TEST_F(SpellDialogsTest, AUtf8TextFileIsCheckedByItsWords) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> reported;  // each Allowed, the last Changed to "abase"
        std::vector<int32_t> carets;
        std::string changed;
    };
    const Case cases[] = {
        {"French and German", u8s(u8"The café in München zzzq ok."), {"caf\xE9", "M\xFCnchen", "zzzq"}, {5, 14, 23},
         u8s(u8"The café in München abase ok.")},
        {"Polish", u8s(u8"Zażółć gęślą jaźń zzzq"), {"zzzq"}, {28}, u8s(u8"Zażółć gęślą jaźń abase")},
        {"Cyrillic", u8s(u8"zzzq Привет, мир zzzx"), {"zzzq", "zzzx"}, {1, 27}, u8s(u8"zzzq Привет, мир abase")},
        {"Greek", u8s(u8"Καλημέρα κόσμε zzzq"), {"zzzq"}, {29}, u8s(u8"Καλημέρα κόσμε abase")},
        {"Japanese", u8s(u8"日本語の文章 zzzq"), {"zzzq"}, {20}, u8s(u8"日本語の文章 abase")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextWindow* w = open_file("spell check.txt", c.text);
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->editor().utf8());
        send(mid_spell_check);
        Dialog* d = spell_dialog();
        ASSERT_TRUE(d);
        click(*d, spell_start);
        for (size_t i = 0; i < c.reported.size(); ++i) {
            EXPECT_EQ(d->text(spell_word), c.reported[i]);
            EXPECT_EQ(d->text(spell_status), "Unknown word");
            EXPECT_EQ(w->editor().caret(), c.carets[i]);
            if (i + 1 < c.reported.size()) click(*d, spell_allow);
        }
        erase_all(*d, spell_correction);
        type(*d, spell_correction, "abase");
        click(*d, spell_change);
        EXPECT_EQ(w->editor().stored_text(), c.changed);
        EXPECT_EQ(d->text(spell_status), "Check successful");
        d->destroy();
        w->editor().clear_modified();
        ASSERT_TRUE(w->request_close());
    }
}

TEST_F(SpellDialogsTest, WithoutATextWindowStartSaysSo) {
    send(mid_spell_check);
    Dialog* d = spell_dialog();
    ASSERT_TRUE(d);
    click(*d, spell_start);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"No textwindow opened or empty textwindow"});
    EXPECT_TRUE(d->is_enabled(spell_start));
}

TEST(SpellJoinWords, TwoItemsAreJoinedAndOneStandsAlone) {
    EXPECT_EQ(spell_join_words("a", "b"), "a + b");
    EXPECT_EQ(spell_join_words("a", ""), "a");
    EXPECT_EQ(spell_join_words("", "b"), "b");
    EXPECT_EQ(spell_join_words("", ""), "");
}

TEST_F(SpellDialogsTest, RandomWordsJoinsTheCheckedRowsAndKeepsTheChoices) {
    write("clist.kba", "index_(\"a.l\",\"Alpha\",1,0)\nindex_(\"b.l\",\"Bravo\",1,0)\n");
    write("a.l", "apple\n");
    write("b.l", "bridge\n");
    std::string first, second;
    while_modal(
        [&](Dialog& d) {
            EXPECT_TRUE(d.is_checked(rwords_check1));
            EXPECT_FALSE(d.is_checked(rwords_check2));
            click(d, rwords_next);
            first = d.text(rwords_result);
            click(d, rwords_size);  // the checklist rows again
            click(d, rwords_check2);
            choose(d, rwords_list2, 1);
            click(d, rwords_next);
            second = d.text(rwords_result);
            click(d, 2);
        },
        [&] { send(mid_random_words); return 0; });
    EXPECT_EQ(first, "apple");
    EXPECT_EQ(second, "apple + bridge");
    EXPECT_EQ(file_get_setting_list(prog(), "RWord", {}), (std::vector<int32_t>{1, 0, 1, 1}));
    while_modal(
        [&](Dialog& d) {
            EXPECT_TRUE(d.is_checked(rwords_check2));
            EXPECT_EQ(d.text(rwords_list2), "Bravo");
        },
        [&] { send(mid_random_words); return 0; });
}

}  // namespace
}  // namespace vp::test

// A long text is saved from its window in turns, while the program answers:
// the bytes written are those the one-piece writer writes of the same
// text; Esc, Cancel or closing the box that shows how far it has come
// leaves the file, its ".BAK" copy and their folder as they were, and in
// the close sequence stops the whole close.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTextCursor>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "commands/commands_fixture.h"
#include "files/file_io.h"
#include "store/changed_flag.h"
#include "formats/codec.h"
#include "formats/command_ids.h"
#include "textwin/file_bytes.h"
#include "textwin/hyper_editor.h"
#include "textwin/long_text.h"
#include "textwin/progress_box.h"
#include "textwin/text_window.h"
#include "textwin/text_windows.h"

namespace vp::test {
namespace {

// The names in the folder, hidden ones included.
std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const QString& n : QDir(to_qstring(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                               QDir::NoDotAndDotDot, QDir::Name))
        names.push_back(from_qstring(n));
    return names;
}

// The text with a carriage return before every line feed, as a file holds it.
std::string with_crlf(const std::string& text) { return file_text_with_crlf(text); }

class TextSaveTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(to_qstring(path("files"))));
        // The loads show no box; a save shows its box only where a test
        // asks for it.
        prog().textwin.load_box_after_ms = 1 << 30;
    }
    TextWindow* open_file(const std::string& name) {
        prog().services.text_file_windows->tw_open(0, name, tw_kind_text_file);
        const TextWindowRec* last = prog().registry.tw_inst.last();
        return last ? tw_window_of(last->window) : nullptr;
    }
    // Every turn of a save lets the events run, and the box shows at the
    // first.
    void box_at_first_turn() {
        prog().textwin.load_turn_ms = 0;
        prog().textwin.load_box_after_ms = 0;
    }
    std::string folder() { return path("files"); }

    // A long text file with a ".BAK" copy of the user's own beside it,
    // opened in its window.
    TextWindow* open_long(size_t bytes) {
        earlier_ = with_crlf(words_text(bytes));
        write_bytes(long_name(), earlier_);
        write_bytes(long_bak(), users_bak);
        names_before_ = names_in(folder());
        return open_file(long_name());
    }
    // The same with a character typed at the start of its text; null when
    // it could not be opened or typed into.
    TextWindow* open_long_changed(size_t bytes) {
        TextWindow* w = open_long(bytes);
        return w && w->editor().paste_at(1, "x") ? w : nullptr;
    }
    std::string long_name() { return path("files/long.txt"); }
    std::string long_bak() { return path("files/long.BAK"); }
    // The file, its copy and their folder are as open_long made them.
    void expect_as_before() {
        EXPECT_TRUE(read_bytes(long_name()) == earlier_);
        EXPECT_EQ(read_bytes(long_bak()), users_bak);
        EXPECT_EQ(names_in(folder()), names_before_);
    }

    static constexpr const char* users_bak = "the user's own earlier copy\r\n";
    std::string earlier_;
    std::vector<std::string> names_before_;
};

// ---- the event loop answers

TEST_F(TextSaveTest, TheProgramAnswersBetweenTheTurnsOfALongSave) {
    const std::string name = path("files/long.txt");
    const std::string text = words_text(size_t(3) << 20);
    write_bytes(name, with_crlf(text));
    TextWindow* w = open_file(name);
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->editor().paste_at(1, "x"));
    // Each turn lets the events run; the box stays away.
    prog().textwin.load_turn_ms = 0;
    int fired = 0;
    QTimer zero;
    QObject::connect(&zero, &QTimer::timeout, [&fired] { ++fired; });
    zero.start(0);
    w->deliver(Event::menu(mid_save));
    const int fired_during = fired;
    zero.stop();
    // Three blocks of the copy and twelve stretches of the text at least.
    EXPECT_GE(fired_during, 12);
    EXPECT_EQ(read_bytes(name), with_crlf("x" + text));
    EXPECT_EQ(read_bytes(path("files/long.BAK")), with_crlf(text));
    EXPECT_FALSE(w->editor().is_modified());
    EXPECT_EQ(boxes().texts().back(), "File " + name + " is saved to disk");
    EXPECT_FALSE(QApplication::activeModalWidget());
    EXPECT_FALSE(QApplication::overrideCursor());
}

// ---- the bytes: in stretches as in one piece

struct Text {
    const char* what;
    std::string file;
    // A change typed into the window before it is saved, at its start.
    std::string typed;
};

// UTF-8 byte sequences of the cases.
const std::string e_acute = "\xc3\xa9";                 // U+00E9
const std::string zhe = "\xd0\x96";                     // U+0416
const std::string grin = "\xf0\x9f\x98\x80";            // U+1F600, two UTF-16 units
const std::string own_separator = "\xe2\x80\xa8";       // U+2028 in the text itself
const std::string bom = "\xef\xbb\xbf";

std::string field(const std::string& visible, const std::string& hidden) {
    return "\x0b" + visible + "\x0e" + hidden + "\x0f";
}

// A text of many lines with fields, empty fields and bytes above 127 among
// them, some lines longer than a block gathers.
std::string fielded_lines(const std::string& high, int lines) {
    std::string t;
    for (int i = 0; i < lines; ++i) {
        t += "line " + std::to_string(i) + " " + high + " " + field("see " + std::to_string(i), "Target") + " ";
        if (i % 7 == 0) t += field("", "empty") + field("next", "other");
        if (i % 50 == 0) t += std::string(3000, 'w');
        t += high + "\n";
    }
    return t;
}

std::vector<Text> texts() {
    std::string characters;
    for (int i = 0; i < 400; ++i) characters += "a" + grin + e_acute + zhe + field(grin + "x", "h") + "\n";
    std::string own_lines;
    for (int i = 0; i < 400; ++i) own_lines += "one" + own_separator + "two " + field("f" + zhe, "h") + "\n";
    // A line of a block of its own, which the stretches cut inside.
    const std::string one_line = std::string(5000, 'q') + field("in the line", "h") + std::string(5000, 'r') + "\n";
    return {
        {"Windows1252FieldsAndLongLines", with_crlf(fielded_lines("\xe9\xfc\x80", 600)), "typed \xe4 "},
        {"Utf8CharactersBeyondSixteenBits", bom + with_crlf(characters), "typed " + grin},
        {"Utf8HoldingItsOwnLineSeparators", with_crlf(own_lines), "typed " + own_separator},
        {"OneLineWithAFieldInIt", one_line, "x"},
        {"LineFeedsWithoutCarriageReturns", fielded_lines("\xe9", 300), "\n\n"},
        {"Empty", "", ""},
    };
}

void PrintTo(const Text& t, std::ostream* os) { *os << t.what; }

class TextSaveBytes : public TextSaveTest, public ::testing::WithParamInterface<Text> {};

TEST_P(TextSaveBytes, StretchesOfEverySizeMakeTheStoredText) {
    const std::string name = path("files/text.txt");
    write_bytes(name, GetParam().file);
    TextWindow* w = open_file(name);
    ASSERT_TRUE(w);
    HyperEditor& ed = w->editor();
    ASSERT_TRUE(ed.paste_at(1, GetParam().typed));
    const std::string whole = ed.stored_text();
    for (const int step : {1, 2, 3, 7, 100, 4096}) {
        SCOPED_TRACE(step);
        std::string pieces, unstorable;
        int stretches = 0;
        for (int at = 0; at < ed.shown_end(); ++stretches) {
            const int end = ed.add_stored_stretch(at, at + step, pieces, unstorable);
            ASSERT_GT(end, at);
            at = end;
        }
        EXPECT_TRUE(pieces == whole);
        EXPECT_EQ(unstorable, "");
        if (step == 1 && whole.size() > 2000) EXPECT_GT(stretches, 1000);
    }
}

TEST_P(TextSaveBytes, ASaveInTurnsWritesWhatTheWriterWritesInOnePiece) {
    const std::string name = path("files/text.txt"), one_piece = path("files/one piece.txt");
    // The text is repeated past several stretches of a save.
    std::string file = GetParam().file;
    const bool has_bom = file.starts_with(bom);
    const std::string body = has_bom ? file.substr(bom.size()) : file;
    while (!body.empty() && file.size() < (size_t(1) << 20)) file += body;
    write_bytes(name, file);
    TextWindow* w = open_file(name);
    ASSERT_TRUE(w);
    HyperEditor& ed = w->editor();
    ASSERT_TRUE(ed.paste_at(1, GetParam().typed));
    prog().textwin.load_turn_ms = 0;
    w->deliver(Event::menu(mid_save));
    EXPECT_FALSE(ed.is_modified());
    file_write_whole_text(one_piece, (ed.utf8_bom() ? bom : std::string()) + ed.stored_text());
    EXPECT_TRUE(read_bytes(name) == read_bytes(one_piece));
    EXPECT_TRUE(read_bytes(path("files/text.BAK")) == file);
    // The file reads back as the text the window held.
    const std::string held = ed.stored_text();
    ASSERT_TRUE(w->request_close());
    QCoreApplication::processEvents();
    TextWindow* again = open_file(name);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->editor().stored_text() == held);
}

INSTANTIATE_TEST_SUITE_P(, TextSaveBytes, ::testing::ValuesIn(texts()),
                         [](const auto& info) { return std::string(info.param.what); });

// ---- stopped: the file, its copy and the folder as they were

enum class Phase { copy, text };

struct Stop {
    const char* how;
    Phase phase;
    std::function<void(QProgressDialog&)> act;
};

void PrintTo(const Stop& s, std::ostream* os) { *os << s.how; }

class TextSaveStop : public TextSaveTest, public ::testing::WithParamInterface<Stop> {};

TEST_P(TextSaveStop, LeavesTheFileItsCopyAndTheFolderAsTheyWere) {
    TextWindow* w = open_long_changed(size_t(3) << 20);
    ASSERT_TRUE(w);
    box_at_first_turn();
    // The save is stopped in the phase of the case: copying the earlier
    // file, at the first turn, which comes after the first of its three
    // blocks, or writing the text, past half of the bar.
    std::string label;
    BoxWatch watch(GetParam().act, [&](QProgressDialog& box) {
        label = from_qstring(box.labelText());
        auto* bar = box.findChild<QProgressBar*>();
        return GetParam().phase == Phase::copy || (bar && bar->value() >= bar->maximum() / 2);
    });
    boxes().shown.clear();
    w->deliver(Event::menu(mid_save));
    watch.stop();
    ASSERT_TRUE(watch.acted());
    EXPECT_EQ(label, "Saving " + long_name());
    expect_as_before();
    // The window keeps its text and its change; nothing is said.
    EXPECT_TRUE(w->editor().is_modified());
    EXPECT_EQ(w->editor().range_text(1, 2), "x");
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{});
    EXPECT_FALSE(QApplication::activeModalWidget());
    EXPECT_FALSE(QApplication::overrideCursor());
    // Saved again without a stop, it is written whole.
    prog().textwin.load_box_after_ms = 1 << 30;
    w->deliver(Event::menu(mid_save));
    EXPECT_TRUE(read_bytes(long_name()) == with_crlf(w->editor().stored_text()));
    EXPECT_TRUE(read_bytes(long_bak()) == earlier_);
}

INSTANTIATE_TEST_SUITE_P(, TextSaveStop,
                         ::testing::Values(Stop{"EscInTheCopy", Phase::copy, press_escape},
                                           Stop{"CancelInTheCopy", Phase::copy, click_cancel},
                                           Stop{"EscInTheText", Phase::text, press_escape},
                                           Stop{"CancelInTheText", Phase::text, click_cancel},
                                           Stop{"CloseBoxInTheText", Phase::text, close_box},
                                           Stop{"EscInTheMainWindow", Phase::text, press_escape_in_main_window},
                                           Stop{"CancelClickedInItsWindow", Phase::text,
                                                click_cancel_in_its_window}),
                         [](const auto& info) { return std::string(info.param.how); });

// Save as a new name, stopped: nothing stands at the new name, and the
// window keeps its own name, its text and its change.
TEST_F(TextSaveTest, ASaveAsStoppedMakesNoFileAndKeepsTheWindowsName) {
    TextWindow* w = open_long_changed(size_t(2) << 20);
    ASSERT_TRUE(w);
    const std::string other = path("files/other.txt");
    choosers_->files = {other};
    box_at_first_turn();
    BoxWatch watch(click_cancel);
    w->deliver(Event::menu(mid_save_as));
    watch.stop();
    EXPECT_TRUE(watch.acted());
    EXPECT_FALSE(QFile::exists(to_qstring(other)));
    EXPECT_EQ(w->title(), long_name());
    EXPECT_TRUE(w->editor().is_modified());
    expect_as_before();
    // Not stopped, it writes the new file and the window takes its name.
    prog().textwin.load_box_after_ms = 1 << 30;
    choosers_->files = {other};
    w->deliver(Event::menu(mid_save_as));
    EXPECT_TRUE(read_bytes(other) == with_crlf(w->editor().stored_text()));
    EXPECT_EQ(w->title(), other);
    EXPECT_FALSE(w->editor().is_modified());
}

// The diagram view keeps the mouse from a press to its release, and a
// press there may start the work, whose guard holds the release back: the
// holder lets the mouse go as the work begins, so that the click on Cancel
// reaches the box and stops the save.
TEST_F(TextSaveTest, ACancelClickedReachesTheBoxWhenAWindowHeldTheMouse) {
    window_->show();
    TextWindow* w = open_long_changed(size_t(2) << 20);
    ASSERT_TRUE(w);
    box_at_first_turn();
    window_->grabMouse();
    ASSERT_EQ(QWidget::mouseGrabber(), window_.get());
    BoxWatch watch(click_cancel_in_its_window);
    w->deliver(Event::menu(mid_save));
    watch.stop();
    EXPECT_TRUE(watch.acted());
    EXPECT_FALSE(QWidget::mouseGrabber());
    EXPECT_TRUE(w->editor().is_modified());
    expect_as_before();
}

// Exit asks the changed window, Yes saves it, and a Cancel of that save
// stops the whole close: the program, the window and the file stay.
TEST_F(TextSaveTest, ACancelledSaveAtExitStopsTheClose) {
    window_->show();
    file_clear_document_changed(prog());
    TextWindow* w = open_long_changed(size_t(2) << 20);
    ASSERT_TRUE(w);
    const QPointer<TextWindow> guard(w);
    box_at_first_turn();
    BoxWatch watch(click_cancel);
    boxes().answers = {msg_answer_yes};
    app_send_menu_command(prog(), mid_exit);
    watch.stop();
    EXPECT_TRUE(watch.acted());
    EXPECT_FALSE(window_->is_destroyed());
    ASSERT_TRUE(guard);
    EXPECT_TRUE(tw_record_of(prog(), guard));
    EXPECT_TRUE(guard->editor().is_modified());
    expect_as_before();
}

// The main window's close box during a save stops the save as its Cancel
// does; the close then goes on and asks about the changed window, whose No
// ends the program with the file as it was.
TEST_F(TextSaveTest, TheMainWindowsCloseBoxStopsTheSaveAndTheCloseGoesOn) {
    window_->show();
    file_clear_document_changed(prog());
    TextWindow* w = open_long_changed(size_t(2) << 20);
    ASSERT_TRUE(w);
    box_at_first_turn();
    BoxWatch watch([this](QProgressDialog&) { window_->windowHandle()->close(); });
    boxes().shown.clear();
    boxes().answers = {msg_answer_no};
    w->deliver(Event::menu(mid_save));
    watch.stop();
    ASSERT_TRUE(watch.acted());
    expect_as_before();
    EXPECT_FALSE(window_->is_destroyed());
    EXPECT_FALSE(progress_box());
    serve_until([&] { return window_->is_destroyed(); });
    EXPECT_TRUE(window_->is_destroyed());
    ASSERT_FALSE(boxes().shown.empty());
    EXPECT_EQ(boxes().shown.front().title, "File Changed");
    expect_as_before();
}

// A character the file cannot store, far into a long text, is found as its
// stretch is read: the save stops there, says so and changes nothing.
TEST_F(TextSaveTest, ACharacterTheFileCannotStoreFarIntoTheTextChangesNothing) {
    TextWindow* w = open_long(size_t(2) << 20);
    ASSERT_TRUE(w);
    QTextCursor c = w->editor().textCursor();
    c.movePosition(QTextCursor::End);
    c.insertText(u"\u03a9"_qs);
    boxes().shown.clear();
    // The report comes once the save's box has gone, so that it can be
    // answered.
    box_at_first_turn();
    bool box_gone = false;
    boxes().while_up = [&](const MsgBox&) { box_gone = !progress_box() && !prog().textwin.running_load; };
    w->deliver(Event::menu(mid_save));
    boxes().while_up = nullptr;
    EXPECT_TRUE(box_gone);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"File " + long_name() +
                                                        " was not saved: its text holds U+03A9, which Windows-1252 "
                                                        "cannot store"});
    expect_as_before();
    EXPECT_TRUE(w->editor().is_modified());
}

// ---- the program's own data files

// A long text saved by Save, and by Save as, as one of the program's own
// data files, past the most its reader takes: the save stops, and once its
// box has gone a message says why. The earlier file (none, for Save as)
// and the program folder stay as they were, and the window keeps its text,
// its change and its name.
struct DataFileSave {
    const char* name;
    bool save_as;
};
void PrintTo(const DataFileSave& c, std::ostream* os) { *os << (c.save_as ? "Save as " : "Save ") << c.name; }

class TextSaveDataFile : public TextSaveTest, public ::testing::WithParamInterface<DataFileSave> {};

TEST_P(TextSaveDataFile, StopsPastItsReadersLimitAndSaysSoOnceTheBoxHasGone) {
    const DataFileSave& c = GetParam();
    const std::string data = path(c.name);
    TextWindow* w = nullptr;
    if (c.save_as) {
        ASSERT_FALSE(QFile::exists(to_qstring(data)));
        w = open_long_changed(size_t(2) << 20);
        choosers_->files = {data};
    } else {
        write_bytes(data, "earlier\r\n");
        w = open_file(data);
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->editor().paste_at(8, words_text(size_t(2) << 20)));
    }
    ASSERT_TRUE(w);
    const std::string title = w->title();
    const std::vector<std::string> names = names_in(path(""));
    boxes().shown.clear();
    box_at_first_turn();
    bool box_gone = false;
    boxes().while_up = [&](const MsgBox&) { box_gone = !progress_box() && !prog().textwin.running_load; };
    w->deliver(Event::menu(c.save_as ? mid_save_as : mid_save));
    boxes().while_up = nullptr;
    EXPECT_TRUE(box_gone);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"File " + data +
                                                        " was not saved: it would be larger than 1 MiB, the most "
                                                        "the program reads of a file of its kind."});
    if (c.save_as) EXPECT_FALSE(QFile::exists(to_qstring(data)));
    else EXPECT_EQ(read_bytes(data), "earlier\r\n");
    EXPECT_EQ(names_in(path("")), names);
    EXPECT_EQ(w->title(), title);
    EXPECT_TRUE(w->editor().is_modified());
    w->editor().clear_modified();
}

INSTANTIATE_TEST_SUITE_P(SaveAndSaveAs, TextSaveDataFile,
                         ::testing::Values(DataFileSave{"comwords.txt", false}, DataFileSave{"spell.kba", true}),
                         [](const ::testing::TestParamInfo<DataFileSave>& info) {
                             return std::string(info.param.save_as ? "SaveAs" : "Save");
                         });

}  // namespace
}  // namespace vp::test

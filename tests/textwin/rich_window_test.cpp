// The rich text windows in the started program: opening and raising, the
// rules of closing (an object's text back as one undo step only when
// something changed, a file window's question), saving files with their
// .BAK, the commands through the window's handler, the plain text and the
// copy the other parts ask for, and the rich-text outline export.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextList>

#include <functional>

#include "commands/commands_fixture.h"
#include "odd_entries.h"
#include "textwin/file_bytes.h"
#include "files/file_io.h"
#include "files/open.h"
#include "files/text_file_window_service.h"
#include "furniture/status_window.h"
#include "formats/codec.h"
#include "platform/rtf.h"
#include "sequence/rich_export_service.h"
#include "store/access.h"
#include "store/lookups.h"
#include "objects/objects_state.h"
#include "store/changed_flag.h"
#include "store/rich_copy_service.h"
#include "textwin/rich_events.h"
#include "textwin/rich_open.h"
#include "textwin/rich_window.h"
#include "textwin/text_window.h"
#include "textwin/text_windows.h"
#include "furniture/toolbar_model.h"
#include "platform/colours.h"
#include "view/view_events.h"

namespace vp::test {
namespace {

// Drives rich text windows inside the started program and checks the document, the files on disk,
// the undo list and the message boxes afterwards. A window opens through the text window service,
// which adds a record to registry.tw_inst and puts the window in focused_tw; commands are then
// delivered to the window's own handler or sent to the program. An object's window returns its
// text to the document as it closes, whereas a file window writes on Save or after its closing
// question. Answers for boxes and choosers are queued before the command that needs them. The last
// test compares pictures of list numbers drawn by two editors.
constexpr int32_t action_richtext = 42;
// Reads as "plain bold red" and "second". "bold" begins at 6 and "red" at 11, in colour 255, 0, 0;
// the second paragraph is indented by 720 twips. Many positions in the tests below count on this
// layout.
const std::string plan_rtf =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
    "\\pard\\f0\\fs20 plain \\b bold\\b0  \\cf1 red\\cf0\\par\\pard\\li720 second\\par}";

// Starts each test with two rich text objects: 1, "Plan", holds plan_rtf, and 2, "Budget", holds
// an empty text. Tests that need other text add an object 3.
class RichTextWindowTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        add_rich(1, "Plan", plan_rtf);
        add_rich(2, "Budget", "");
    }
    // Creates an ordinary object, then swaps its record for a copy with the rich text action and
    // the text.
    void add_rich(uint16_t id, const std::string& label, const std::string& rtf) {
        add_object(id, label);
        JRec o = *doc_get_object(prog().doc, id);
        o.action = action_richtext;
        o.ext = rtf;
        // The old record goes before the copy is appended, so the id stays unique. The new record
        // stands at the end of the list.
        prog().doc.j.remove_all([id](const JRec& r) { return r.id == id; });
        prog().doc.j.append(o);
    }
    // A nonzero id opens an object's window under its label; id 0 opens the file named. The result
    // is the window of the last record, because a window opened or raised has its record at the
    // end. If nothing was opened, this is whichever window was last before, so the result alone
    // does not prove an opening.
    RichWindow* open(uint16_t id, const std::string& file = "") {
        const std::string source = id ? doc_get_object_text(prog().doc, id).value_or("") : file;
        prog().services.text_file_windows->rich_open(id, source, 0);
        const TextWindowRec* last = prog().registry.tw_inst.last();
        return last ? rich_window_of(last->window) : nullptr;
    }
    std::vector<TextWindowRec> records() { return prog().registry.tw_inst.to_vector(); }
    // Hands the command straight to the window's handler, without a menu or a key.
    void command(RichWindow* w, int32_t id) { w->deliver(Event::menu(id)); }
    std::string object_text(uint16_t id) { return doc_get_object_ext(prog().doc, id).value_or("<none>"); }
    static std::string plain(RichWindow* w) { return from_qstring(w->control().toPlainText()); }
    // Selects the characters from..to of the editor.
    static void select(RichWindow* w, int from, int to) {
        // textCursor() returns a copy, so the selection takes effect only once the cursor is set
        // back. The caret ends at "to".
        QTextCursor c = w->control().textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        w->control().setTextCursor(c);
    }
    // Inserts through a cursor, not through key events. This counts as an edit of the document,
    // and the caret ends behind the new text.
    static void type(RichWindow* w, int at, const std::string& text) {
        QTextCursor c = w->control().textCursor();
        c.setPosition(at);
        c.insertText(to_qstring(text));
        w->control().setTextCursor(c);
    }
    static QTextCharFormat format_at(RichWindow* w, int position) {
        QTextCursor c(w->control().document());
        // A cursor's character format is that of the character before it, hence the step of one.
        c.setPosition(position + 1);
        return c.charFormat();
    }
    // Closes the window and lets its deletion happen.
    static bool close(RichWindow* w) {
        // The window deletes itself by a posted event, which nothing would run here without the
        // call below. After a true result the pointer is dead; after false the window is still
        // open and usable.
        const bool closed = w->request_close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closed;
    }
    // Tests clear the list first, so the number counts just the steps made since.
    size_t undo_steps() { return prog().undo.last_do.size(); }
    // How many times the text turns bold.
    static int bold_stretches(RichWindow* w) {
        int n = 0;
        // Kept from one paragraph to the next, so neighbouring bold fragments count as one stretch
        // even across a paragraph break.
        bool before = false;
        for (QTextBlock b = w->control().document()->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const bool bold = it.fragment().charFormat().fontWeight() > QFont::Medium;
                if (bold && !before) ++n;
                before = bold;
            }
        }
        return n;
    }
    // Replaces the window's text by 1,100 words, bold and plain by turns.
    static void write_words_in_turns(RichWindow* w) {
        QTextCharFormat bold, plain;
        bold.setFontWeight(QFont::Bold);
        plain.setFontWeight(QFont::Normal);
        w->control().selectAll();
        QTextCursor c = w->control().textCursor();
        // One edit block makes the removal and the 1,100 insertions a single step of the editor's
        // undo.
        c.beginEditBlock();
        c.removeSelectedText();
        // Even numbers are bold, so 550 bold words stand apart, each followed by a plain one.
        for (int i = 0; i < 1100; ++i) c.insertText(QStringLiteral("word "), i % 2 ? plain : bold);
        c.endEditBlock();
        w->control().setTextCursor(c);
    }
    static std::string repeat(const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    }
};

TEST_F(RichTextWindowTest, AnObjectsRichTextOpensInItsWindowAndIsRaisedRatherThanOpenedTwice) {
    RichWindow* w = open(1);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->title(), "Plan");
    EXPECT_EQ(plain(w), "plain bold red\nsecond");
    EXPECT_EQ(format_at(w, 6).fontWeight(), QFont::Bold);
    // Loading the text must not count as an edit, or a window merely opened would store its text
    // or ask at closing.
    EXPECT_FALSE(w->control().document()->isModified());
    EXPECT_EQ(prog().registry.focused_tw.first()->window, w);
    EXPECT_EQ(prog().registry.focused_tw.first()->kind, tw_kind_rich_text);
    RichWindow* other = open(2);
    ASSERT_TRUE(other && other != w);
    EXPECT_EQ(prog().registry.focused_tw.first()->window, other);
    // Opening the first again raises it and moves its record to the end.
    EXPECT_EQ(open(1), w);
    // Still two records: the third call made no new window.
    ASSERT_EQ(records().size(), 2u);
    EXPECT_EQ(records()[0].window, other);
    EXPECT_EQ(records()[1], (TextWindowRec{w, 1, tw_kind_rich_text}));
    // An object that does not exist opens nothing.
    prog().services.text_file_windows->rich_open(77, "Gone", 0);
    // The failed call also left the two records as they were.
    EXPECT_EQ(records().size(), 2u);
}

// An object has at most one window of either kind: the request for a rich window leaves the plain
// one, of kind 1, as the only record.
TEST_F(RichTextWindowTest, AnObjectWhosePlainWindowIsOpenRaisesThatWindow) {
    prog().services.text_file_windows->tw_open(1, "", 1);
    ASSERT_EQ(records().size(), 1u);
    prog().registry.focused_tw.clear();
    prog().services.text_file_windows->rich_open(1, "Plan", 0);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].kind, 1);
}

TEST_F(RichTextWindowTest, ReadOnlyAndUnwrappedObjectsOpenAsTheirFlagsSay) {
    JRec o = *doc_get_object(prog().doc, 2);
    o.flags = 8;  // read-only, words not wrapped
    // The record is replaced as a whole, since the copy above is not tied to the document.
    prog().doc.j.remove_all([](const JRec& r) { return r.id == 2; });
    prog().doc.j.append(o);
    RichWindow* w = open(2);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->control().isReadOnly());
    EXPECT_EQ(w->control().lineWrapMode(), QTextEdit::NoWrap);
    // Object 1 lacks the flag and shows the contrast: editable, and wrapped at the window's width.
    RichWindow* v = open(1);
    ASSERT_TRUE(v);
    EXPECT_FALSE(v->control().isReadOnly());
    EXPECT_EQ(v->control().lineWrapMode(), QTextEdit::WidgetWidth);
}

TEST_F(RichTextWindowTest, AWindowNeitherEditedNorMovedLeavesTheDocumentAlone) {
    // Adding the objects may have marked the document and left undo steps, so both are cleared
    // before the part under test.
    file_clear_document_changed(prog());
    prog().undo.last_do.clear();
    const std::vector<JRec> before = prog().doc.j.to_vector();
    RichWindow* w = open(1);
    ASSERT_TRUE(w && close(w));
    // The first close remembers the window's place, the text byte-identical,
    // the record where it stood; no change and no undo step.
    EXPECT_EQ(object_text(1), plan_rtf);
    // A place of 0 means none was remembered yet.
    EXPECT_NE(doc_get_object(prog().doc, 1)->text_window_place, 0u);
    const std::vector<JRec> after = prog().doc.j.to_vector();
    ASSERT_EQ(after.size(), before.size());
    // Storing the place must not move the record: the ids are compared one by one in list order.
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].id, before[i].id) << i;
    EXPECT_FALSE(file_document_changed(prog()));
    EXPECT_EQ(undo_steps(), 0u);
    // The second round starts with a place already stored and must be as silent as the first.
    w = open(1);
    ASSERT_TRUE(w && close(w));
    EXPECT_FALSE(file_document_changed(prog()));
    EXPECT_EQ(undo_steps(), 0u);
    EXPECT_TRUE(records().empty());
}

TEST_F(RichTextWindowTest, AWindowOnlyMovedKeepsItsTextByteIdenticalAndRemembersItsPlaceWithoutAChange) {
    RichWindow* w = open(1);
    // This first round stores a place, so that the value read below is a real one to compare with
    // after the move.
    ASSERT_TRUE(w && close(w));
    file_clear_document_changed(prog());
    prog().undo.last_do.clear();
    const uint32_t place = doc_get_object(prog().doc, 1)->text_window_place;
    w = open(1);
    ASSERT_TRUE(w);
    w->move(w->pos() + QPoint(80, 40));
    ASSERT_TRUE(close(w));
    EXPECT_EQ(object_text(1), plan_rtf);
    // The place changes without an undo step and without marking the document, so moving a window
    // does not make leaving ask.
    EXPECT_NE(doc_get_object(prog().doc, 1)->text_window_place, place);
    EXPECT_EQ(undo_steps(), 0u);
    EXPECT_FALSE(file_document_changed(prog()));
}

TEST_F(RichTextWindowTest, AnEditedWindowStoresItsRichTextAsOneUndoStep) {
    RichWindow* w = open(1);
    ASSERT_TRUE(w);
    type(w, 0, "New ");
    // Only "New" becomes italic; the space after it stays outside, which the search in the stored
    // text relies on.
    select(w, 0, 3);
    command(w, mid_rich_italic);
    // Object 2 is marked so that the check after closing can show the marks cleared.
    mark(2);
    file_clear_document_changed(prog());
    // Cleared after the edits, so the single step counted below comes from the closing.
    prog().undo.last_do.clear();
    ASSERT_TRUE(close(w));
    EXPECT_EQ(undo_steps(), 1u);
    EXPECT_EQ(undo_name(), "Change RichText");
    EXPECT_TRUE(file_document_changed(prog()));
    EXPECT_TRUE(prog().registry.marked_obj.empty());
    const std::string stored = object_text(1);
    EXPECT_EQ(rtf_plain_text(stored), "New plain bold red\nsecond");
    // "New" stands in a group that sets italic (the group may also set the
    // text windows' font size and colour before it).
    const size_t new_at = stored.find(" New}");
    // The space in the search text ends the last control word before "New", and the brace closes
    // its group.
    ASSERT_NE(new_at, std::string::npos) << stored;
    // Going back to the nearest opening brace limits the search to this group's own control words.
    const size_t group = stored.rfind('{', new_at);
    ASSERT_NE(group, std::string::npos) << stored;
    EXPECT_NE(stored.substr(group, new_at - group).find("\\i"), std::string::npos) << stored;
    // The stored text reopens with its formatting.
    w = open(1);
    ASSERT_TRUE(w);
    EXPECT_TRUE(format_at(w, 0).fontItalic());
    // Four characters were put in front, so "bold" moved from 6 to 10.
    EXPECT_EQ(format_at(w, 10).fontWeight(), QFont::Bold);
    ASSERT_TRUE(close(w));
    // One undo brings back the original bytes, not just an equal text.
    send(mid_undo);
    EXPECT_EQ(object_text(1), plan_rtf);
}

TEST_F(RichTextWindowTest, EditingAnObjectWindowMarksTheDocumentChangedSoThatLeavingAsks) {
    RichWindow* w = open(1);
    ASSERT_TRUE(w);
    file_clear_document_changed(prog());
    // Placing the caret is no edit; the flag changes only with the typing that follows.
    select(w, 0, 0);
    EXPECT_FALSE(file_document_changed(prog()));
    type(w, 0, "x");
    EXPECT_TRUE(file_document_changed(prog()));
    // The object keeps its text until the window closes.
    EXPECT_EQ(object_text(1), plan_rtf);
}

// The object is removed while its edited window is open. Closing must still succeed, and without a
// record to write to it adds no undo step.
TEST_F(RichTextWindowTest, ClosingAWindowWhoseObjectWentStoresNothing) {
    RichWindow* w = open(1);
    ASSERT_TRUE(w);
    type(w, 0, "x");
    prog().doc.j.remove_all([](const JRec& r) { return r.id == 1; });
    prog().undo.last_do.clear();
    EXPECT_TRUE(close(w));
    EXPECT_EQ(undo_steps(), 0u);
}

TEST_F(RichTextWindowTest, SavingAFileWindowKeepsTheOldFileAsBakAndReadsBackTheSame) {
    const std::string name = path("notes.rtf");
    write_bytes(name, plan_rtf);
    RichWindow* w = open(0, name);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->title(), name);
    EXPECT_EQ(plain(w), "plain bold red\nsecond");
    type(w, 0, "Top ");
    command(w, mid_save);
    // The copy holds the bytes from before the save, so one earlier state remains on disk.
    EXPECT_EQ(read_bytes(path("notes.BAK")), plan_rtf);
    const std::string written = file_read_whole(name);
    EXPECT_EQ(rtf_plain_text(written), "Top plain bold red\nsecond");
    // A finished save clears the modified state, which is what lets the closing below go without a
    // question.
    EXPECT_FALSE(w->control().document()->isModified());
    // Closing it unedited asks nothing; the file opens again as written and
    // saves to the same bytes.
    ASSERT_TRUE(close(w));
    EXPECT_TRUE(boxes().shown.empty());
    w = open(0, name);
    ASSERT_TRUE(w);
    // Marked as modified without an edit, so the save writes what was read. Equal bytes show that
    // reading and writing again does not let the file drift.
    w->control().document()->setModified(true);
    command(w, mid_save);
    EXPECT_EQ(file_read_whole(name), written);
}

// What stands at the ".BAK" name and is no earlier copy of the user's
// stays; the save stops with the file as it was, and the report says that
// the file was not saved, naming its ".BAK".
TEST_F(RichTextWindowTest, SavingLeavesWhatIsNoEarlierCopyAtTheBakNameAndSaysSo) {
    // Each round gets its own file names, so an entry left by one cannot affect the next.
    int n = 0;
    for (const OddEntry& e : odd_entries) {
        SCOPED_TRACE(e.what);
        const std::string stem = path("notes" + std::to_string(++n));
        const std::string name = stem + ".rtf";
        const std::string bak = stem + ".BAK";
        write_bytes(name, plan_rtf);
        // An entry that cannot be made on this system is passed over.
        if (!make_odd_entry(e, bak)) continue;
        // The state is taken before the save and compared afterwards, since the entry need not be
        // a file whose bytes could be read.
        const std::optional<EntryState> before = entry_state(bak);
        RichWindow* w = open(0, name);
        ASSERT_TRUE(w);
        type(w, 0, "Top ");
        boxes().shown.clear();
        command(w, mid_save);
        EXPECT_EQ(read_bytes(name), plan_rtf);
        EXPECT_EQ(entry_state(bak), before);
        // The edit is still unsaved, so the text is not lost and a later save or the closing
        // question can deal with it.
        EXPECT_TRUE(w->control().document()->isModified());
        ASSERT_FALSE(boxes().shown.empty());
        // rfind with position 0 returns 0 only if the message begins with this text; what may
        // follow is left open.
        EXPECT_EQ(boxes().texts().front().rfind(
                      "File " + name + " was not saved: its backup copy " + bak + " could not be made ErrNo=7005", 0),
                  0u)
            << boxes().texts().front();
    }
}

// Windows are matched by object, not by file name, so opening the same file again does not raise
// the first window.
TEST_F(RichTextWindowTest, TwoWindowsOnTheSameFileAreTwoWindows) {
    const std::string name = path("twice.rtf");
    write_bytes(name, plan_rtf);
    RichWindow* a = open(0, name);
    RichWindow* b = open(0, name);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(records().size(), 2u);
}

// Each file goes past one limit of the reader: 300 nested groups, 300,000 paragraphs, or 200,000
// format changes. The window then holds only part of the text, and writing it back would destroy
// the rest. That is why it is read-only, Save refuses, and closing does not offer to save.
TEST_F(RichTextWindowTest, AFileReadOnlyInPartOpensReadOnlyWithAMessageAndIsNeverWrittenBack) {
    struct Case {
        const char* file;
        std::string bytes;
        RtfCut cut;
    };
    std::string lines = "{\\rtf1 ";
    for (int i = 0; i < 300000; ++i) lines += "line " + std::to_string(i) + "\\par ";
    lines += "}";
    std::string runs = "{\\rtf1\\ansi ";
    // Each round adds a bold and an italic letter with nothing between them, so the whole
    // paragraph is a single word that changes its format twice a round.
    for (int i = 0; i < 100000; ++i) runs += "{\\b a}{\\i b}";
    runs += "\\par}";
    const Case cases[] = {
        {"deep.rtf", "{\\rtf1 " + std::string(300, '{') + "deep" + std::string(300, '}') + "\\par after}", RtfCut::depth},
        {"long.rtf", lines, RtfCut::paragraphs},
        // 200,000 changes of format in one paragraph, which Qt took minutes to
        // lay out.
        {"formats.rtf", runs, RtfCut::formats},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string name = path(c.file);
        write_bytes(name, c.bytes);
        boxes().shown.clear();
        RichWindow* w = open(0, name);
        ASSERT_TRUE(w);
        EXPECT_EQ(boxes().texts(), std::vector<std::string>{rtf_cut_message(c.cut)});
        EXPECT_TRUE(w->control().isReadOnly());
        // The flag is separate from read-only: an object's window can be read-only by its own
        // settings although its text was read whole.
        EXPECT_TRUE(w->cut_short());
        // Save writes nothing: the file stays whole.
        command(w, mid_save);
        EXPECT_EQ(read_bytes(name), c.bytes);
        // Dropping the four characters of ".rtf" gives the stem. Without a write there must be no
        // backup either.
        EXPECT_FALSE(QFile::exists(QString::fromStdString(name.substr(0, name.size() - 4) + ".BAK")));
        EXPECT_EQ(boxes().texts().back(), "This text was read only in part: it is not saved, so that its file stays whole.");
        // Closing asks nothing and leaves the file as it was.
        boxes().shown.clear();
        EXPECT_TRUE(close(w));
        EXPECT_TRUE(boxes().shown.empty());
        EXPECT_EQ(read_bytes(name), c.bytes);
    }
}

// A text the program wrote itself must not run into the reader's limits. The 1,100 words change
// format at each word, and the same steps run for both kinds of window.
TEST_F(RichTextWindowTest, ATextWrittenWithItsFormatChangingWordByWordOpensWholeAndEditable) {
    const std::string name = path("turns.rtf");
    write_bytes(name, plan_rtf);
    // The functions hide the difference between the two kinds: a file window needs a Save before
    // it closes, while an object's window needs nothing and is read back from the document.
    struct Case {
        const char* what;
        std::function<RichWindow*()> open;
        std::function<void(RichWindow*)> store;  // before the window closes
        std::function<std::string()> stored;
    };
    const Case cases[] = {
        {"a file window", [&] { return open(0, name); }, [&](RichWindow* w) { command(w, mid_save); },
         [&] { return file_read_whole(name); }},
        {"an object's window, which stores its text as it closes", [&] { return open(2); }, [](RichWindow*) {},
         [&] { return object_text(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RichWindow* w = c.open();
        ASSERT_TRUE(w);
        write_words_in_turns(w);
        c.store(w);
        ASSERT_TRUE(close(w));
        // Cleared so that a note shown from here on must come from opening the text again.
        boxes().shown.clear();
        // It opens again whole, without a note, and can be edited and stored.
        w = c.open();
        ASSERT_TRUE(w);
        EXPECT_TRUE(boxes().shown.empty()) << boxes().texts().front();
        EXPECT_FALSE(w->control().isReadOnly());
        EXPECT_FALSE(w->cut_short());
        // Half of the 1,100 words are bold and none touch, so a smaller number would mean that
        // formats were lost.
        EXPECT_EQ(bold_stretches(w), 550);
        type(w, 0, "More ");
        c.store(w);
        ASSERT_TRUE(close(w));
        EXPECT_TRUE(boxes().shown.empty());
        // The text is read back after the second closing, so both window kinds have stored it by
        // then.
        EXPECT_EQ(rtf_plain_text(c.stored()), "More " + repeat("word ", 1100));
    }
}

// The three texts keep all their letters; what differs is the formats. 1,100 words with one change
// each fit the limits, whereas 2,000 changes in one word and 300 nested groups each give one note.
TEST_F(RichTextWindowTest, APasteKeepsItsFormatsOrSaysWhatItCouldNotKeep) {
    struct Case {
        const char* what;
        std::string rtf;
        std::string text;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {"1,100 words, bold and plain by turns", "{\\rtf1\\ansi " + repeat("{\\b word} word ", 550) + "}",
         repeat("word word ", 550), {}},
        {"a word that changes its format 2,000 times", "{\\rtf1\\ansi " + repeat("{\\b a}{\\i b}", 1000) + "}",
         repeat("ab", 1000), {rtf_paste_cut_message(RtfCut::formats)}},
        {"groups nested 300 deep", "{\\rtf1 " + std::string(300, '{') + "deep" + std::string(300, '}') + "}", "deep",
         {rtf_paste_cut_message(RtfCut::depth)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RichWindow* w = open(2);
        ASSERT_TRUE(w);
        // The closing of each round stores what was pasted in object 2, so the next round selects
        // it all and the paste replaces it.
        w->control().selectAll();
        auto* data = new QMimeData;
        data->setData(QStringLiteral("text/rtf"), QByteArray::fromStdString(c.rtf));
        // The clipboard takes ownership of the data object, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
        boxes().shown.clear();
        command(w, mid_rich_paste);
        // All the text is pasted, as far as the reader keeps its formats.
        EXPECT_EQ(plain(w), c.text);
        EXPECT_EQ(boxes().texts(), c.notes);
        // Only the first case alternates by words and has a number of stretches to check.
        if (c.notes.empty()) EXPECT_EQ(bold_stretches(w), 550);
        ASSERT_TRUE(close(w));
    }
    EXPECT_EQ(rtf_paste_cut_message(RtfCut::formats),
              "The pasted text could not keep all its formats. It changes its format more than 1000 times in one word, "
              "20000 times in one paragraph, or 524288 times in all. The text after that was pasted in the format "
              "before it.");
}

TEST_F(RichTextWindowTest, AnEditedFileWindowAsksAtClosingAndCancelKeepsItOpen) {
    const std::string name = path("ideas.rtf");
    write_bytes(name, plan_rtf);
    RichWindow* w = open(0, name);
    ASSERT_TRUE(w);
    type(w, 0, "zero ");
    // Answers are queued before the call because the question is shown and answered inside it.
    boxes().answers = {msg_answer_cancel};
    // Called directly rather than through close(), because the window survives and is used again
    // below.
    EXPECT_FALSE(w->request_close());
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(boxes().shown[0].title, "Save File");
    EXPECT_EQ(boxes().shown[0].text, "File " + name + " has been changed, save it?");
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->control().document()->isModified());
    ASSERT_EQ(records().size(), 1u);
    // No closes without writing.
    boxes().answers = {msg_answer_no};
    // The edit is thrown away: the window closes and the file keeps its first bytes.
    EXPECT_TRUE(close(w));
    EXPECT_EQ(read_bytes(name), plan_rtf);
    // Yes writes and closes.
    w = open(0, name);
    ASSERT_TRUE(w);
    type(w, 0, "one ");
    boxes().answers = {msg_answer_yes};
    // The file is written before the window goes, so the text can be read back from disk.
    EXPECT_TRUE(close(w));
    EXPECT_EQ(rtf_plain_text(file_read_whole(name)), "one plain bold red\nsecond");
    EXPECT_TRUE(records().empty());
}

// Two windows are open, the edited file window first in the records and an unedited object's
// window after it.
TEST_F(RichTextWindowTest, EscapeStopsAtAFileWindowWhoseQuestionWasCancelled) {
    const std::string name = path("ideas.rtf");
    write_bytes(name, plan_rtf);
    RichWindow* file = open(0, name);
    RichWindow* object = open(2);
    ASSERT_TRUE(file && object);
    type(file, 0, "x");
    boxes().answers = {msg_answer_cancel};
    send(mid_close_windows);
    // Cancel stops the whole closing, not just that window: the object's window, which has nothing
    // to ask, stays open too.
    ASSERT_EQ(records().size(), 2u);
    EXPECT_EQ(records()[0].window, file);
    // Without the cancel everything closes.
    boxes().answers = {msg_answer_no};
    send(mid_close_windows);
    EXPECT_TRUE(records().empty());
}

TEST_F(RichTextWindowTest, OpeningAnotherDocumentAsksAboutAnEditedFileWindowAndWritesIt) {
    const std::string name = path("draft.rtf");
    write_bytes(name, plan_rtf);
    write_bytes(path("other.vrn"), "p_(350,20010)\r\np_(65,2)\r\n");
    RichWindow* w = open(0, name);
    ASSERT_TRUE(w);
    type(w, 0, "Kept ");
    // The document itself has nothing to save: only the file window does.
    file_clear_document_changed(prog());
    boxes().answers = {msg_answer_yes};
    // The open goes through only after the window's text is written; Cancel is not tested here.
    ASSERT_EQ(file_open_document(prog(), path("other.vrn")), OpenResult::opened);
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(boxes().shown[0].title, "Save File");
    EXPECT_EQ(rtf_plain_text(file_read_whole(name)), "Kept plain bold red\nsecond");
    EXPECT_TRUE(records().empty());
}

// A window named untitled.rtf has no real name yet, so Save behaves as Save as. The file exists
// but is empty, which lets the end of the test show that nothing was written to it.
TEST_F(RichTextWindowTest, SaveUnderTheUntitledNameAsksForANameAndRefusesIt) {
    const std::string name = path("untitled.rtf");
    write_bytes(name, "");
    RichWindow* w = open(0, name);
    ASSERT_TRUE(w);
    type(w, 0, "draft");
    // Save as offers .rtf files; the chosen name keeps its case.
    choosers_->files = {path("Draft.RTF")};
    command(w, mid_save);
    ASSERT_EQ(choosers_->asked.size(), 1u);
    EXPECT_EQ(choosers_->asked[0].title, "Save as Filename:");
    EXPECT_EQ(choosers_->asked[0].filters,
              (std::vector<std::pair<std::string, std::string>>{{"Richtext file", "*.rtf"}}));
    // The window takes the chosen name, with its capital letters, as its title and later file
    // name.
    EXPECT_EQ(w->title(), path("Draft.RTF"));
    EXPECT_EQ(rtf_plain_text(read_bytes(path("Draft.RTF"))), "draft");
    // Saving as untitled.rtf itself is refused, even when replacing it was
    // agreed.
    choosers_->files = {name};
    // The file exists, so the replace question comes first. Agreeing to it does not lift the
    // refusal.
    boxes().answers = {msg_answer_yes};
    command(w, mid_save_as);
    EXPECT_EQ(boxes().texts().back(), "Cannot save as untitled.rtf");
    EXPECT_EQ(read_bytes(name), "");
}

// Save as renames the window only after its file was written: a refused or
// unwritable name is never written later, when the window closes with Yes.
TEST_F(RichTextWindowTest, SaveAsRenamesTheWindowOnlyAfterItsWrite) {
    const std::string name = path("draft.rtf");
    write_bytes(name, plan_rtf);
    // The file must exist for the replace question to come before the refusal.
    write_bytes(path("untitled.rtf"), "");
    RichWindow* w = open(0, name);
    ASSERT_TRUE(w);
    type(w, 0, "kept ");
    struct Case {
        std::string chosen;
        std::string refusal;
    } cases[] = {
        {path("untitled.rtf"), "Cannot save as untitled.rtf"},
        {path("gone/elsewhere.rtf"), ""},  // a folder that does not exist: the write fails
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        boxes().shown.clear();
        choosers_->files = {c.chosen};
        // Set again in each round. The second name does not exist, so nothing asks about replacing
        // it and the only box is the report of the failed write.
        boxes().answers = {msg_answer_yes};  // replace the existing untitled.rtf
        command(w, mid_save_as);
        if (!c.refusal.empty()) EXPECT_EQ(boxes().texts().back(), c.refusal);
        else EXPECT_EQ(boxes().shown.size(), 1u);  // the write's report
        // The title stands for the name the next save will use, so it must still be the original
        // one, with the edit unsaved.
        EXPECT_EQ(w->title(), name);
        EXPECT_TRUE(w->control().document()->isModified());
    }
    // Closing with Yes writes the window's own file, and only it.
    boxes().answers = {msg_answer_yes};
    // Had a failed name been kept, this Yes would write to it. The checks below look at all three
    // names.
    EXPECT_TRUE(close(w));
    EXPECT_EQ(rtf_plain_text(file_read_whole(name)), "kept plain bold red\nsecond");
    EXPECT_EQ(read_bytes(path("untitled.rtf")), "");
    EXPECT_FALSE(file_exists(path("gone/elsewhere.rtf")));
}

TEST_F(RichTextWindowTest, TheRichtextEditorAndNewOpenAnUntitledFileWindow) {
    send(mid_richtext_editor);
    ASSERT_EQ(records().size(), 1u);
    RichWindow* w = rich_window_of(records()[0].window);
    ASSERT_TRUE(w);
    // Id 0 makes it a file window, so it will ask at closing and not store into an object.
    EXPECT_EQ(records()[0].object_id, 0);
    EXPECT_TRUE(w->title().ends_with("/untitled.rtf")) << w->title();
    EXPECT_EQ(plain(w), "");
    // New in a rich window opens another one.
    command(w, mid_new);
    // The first untitled window is neither reused nor closed.
    EXPECT_EQ(records().size(), 2u);
}

TEST_F(RichTextWindowTest, ANewTextIsTypedInTheHypertextFontAtItsOwnWholeSize) {
    // The document's Hypertext font is 11 points: 15 pixels at 96 per inch,
    // which are 11.25 points and were written as 11.5.
    RichWindow* w = open(2);
    ASSERT_TRUE(w);
    type(w, 0, "Idea");
    EXPECT_DOUBLE_EQ(format_at(w, 0).fontPointSize(), 11.0);
    ASSERT_TRUE(close(w));
    // \fs counts half points, so 11 points are 22. A size of 11.25 would need 22.5, which cannot
    // be written as a whole number.
    EXPECT_NE(object_text(2).find("\\fs22\\cf1 Idea"), std::string::npos) << object_text(2);
}

// An object has no file to write. The edit stays pending in the window and reaches the object only
// at closing.
TEST_F(RichTextWindowTest, SaveInAnObjectWindowWritesNothing) {
    RichWindow* w = open(1);
    ASSERT_TRUE(w);
    type(w, 0, "x");
    command(w, mid_save);
    EXPECT_TRUE(w->control().document()->isModified());
    EXPECT_EQ(object_text(1), plan_rtf);
}

TEST_F(RichTextWindowTest, StyleCommandsChangeTheSelectionsCharacters) {
    RichWindow* w = open(1);
    ASSERT_TRUE(w);
    select(w, 0, 5);  // "plain"
    command(w, mid_rich_bold);
    // The second command adds to the first, because the selection is still the same and each
    // command touches only its own style.
    command(w, mid_rich_underline);
    EXPECT_EQ(format_at(w, 1).fontWeight(), QFont::Bold);
    EXPECT_TRUE(format_at(w, 1).fontUnderline());
    // Plain clears the styles and keeps the colour.
    select(w, 6, 14);  // "bold red"
    command(w, mid_rich_strike_out);
    command(w, mid_rich_plain);
    // Bold came from the stored text and strike out from the command just given; Plain removes
    // both.
    EXPECT_NE(format_at(w, 6).fontWeight(), QFont::Bold);
    EXPECT_FALSE(format_at(w, 6).fontStrikeOut());
    EXPECT_EQ(format_at(w, 11).foreground().color(), QColor(255, 0, 0));
}

TEST_F(RichTextWindowTest, AlignCommandsSetTheParagraphsAlignment) {
    RichWindow* w = open(1);
    ASSERT_TRUE(w);
    // A caret without a selection is enough to name the paragraph.
    select(w, 2, 2);
    command(w, mid_align_center);
    // The mask leaves only the horizontal part of the alignment, since the value may carry
    // vertical bits too.
    EXPECT_EQ(w->control().document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    command(w, mid_align_right);
    EXPECT_EQ(w->control().document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    // The second paragraph keeps its own.
    EXPECT_EQ(w->control().document()->lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
}

TEST_F(RichTextWindowTest, CaseAndSortCommandsReplaceTheSelection) {
    add_rich(3, "List", "{\\rtf1\\ansi pear\\par Apple\\par fig\\par rest}");
    RichWindow* w = open(3);
    ASSERT_TRUE(w);
    // The range ends after "fig" at 14, before the paragraph break, so "rest" is not part of the
    // sort.
    select(w, 0, 14);  // pear, Apple, fig
    command(w, mid_sort);
    EXPECT_EQ(plain(w), "Apple\nfig\npear\nrest");
    // Sorting keeps the length, so "rest" still begins at 15.
    select(w, 15, 19);
    command(w, mid_upper_case);
    EXPECT_EQ(plain(w), "Apple\nfig\npear\nREST");
    select(w, 0, 5);
    command(w, mid_lower_case);
    EXPECT_EQ(plain(w), "apple\nfig\npear\nREST");
}

TEST_F(RichTextWindowTest, FindNextAndParagraphRunFromTheWindowsCommands) {
    add_rich(3, "Words", "{\\rtf1\\ansi one two one two}");
    RichWindow* w = open(3);
    ASSERT_TRUE(w);
    // Only the text is set; the direction and flags keep the values of a fresh program, forward
    // and off.
    prog().textwin.find_text0.text = "two";
    select(w, 0, 0);
    command(w, mid_find_next);
    // "two" stands at 4 and 12. The second Find Next starts at 5 and so moves on.
    EXPECT_EQ(w->control().textCursor().position(), 4);
    command(w, mid_find_next);
    EXPECT_EQ(w->control().textCursor().position(), 12);
    // Paragraph... opens the Richtext Format dialog on the caret's paragraph.
    while_modal(
        [](Dialog& d) {
            // Half an inch is 720 twips, at 1440 to the inch, the value checked after the dialog
            // closes.
            d.set_text(10005, "0.5");
            click(d, 1);
        },
        [&] {
            // The command does not return until the dialog is closed, so the function above has to
            // fill in and close it meanwhile.
            command(w, mid_rich_paragraph);
            return 0;
        });
    EXPECT_EQ(rtf_paragraph_format(w->control().textCursor()).start_indent, 720);
}

TEST_F(RichTextWindowTest, EnterAndPageDownTypedInTheWindowReachTheEditorOnce) {
    window_->show();
    add_rich(3, "Words", "{\\rtf1\\ansi ab}");
    RichWindow* w = open(3);
    ASSERT_TRUE(w);
    select(w, 1, 1);
    for (int key : {int(Qt::Key_Return), int(Qt::Key_PageDown)}) {
        // Qt sends this event before a key press so that a widget can claim a key ahead of the
        // menu shortcuts. Both events are sent by hand to follow the path of a real key.
        QKeyEvent over(QEvent::ShortcutOverride, key, Qt::NoModifier);
        QApplication::sendEvent(&w->control(), &over);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
        QApplication::sendEvent(&w->control(), &press);
    }
    // Enter went round through the main window's command and broke the
    // paragraph once.
    EXPECT_EQ(plain(w), "a\nb");
    EXPECT_EQ(app_prev_command(prog()), mid_down_level);
}

TEST_F(RichTextWindowTest, RepeatAfterTheContextMenusCutCutsAgain) {
    add_rich(3, "Words", "{\\rtf1\\ansi one two three}");
    RichWindow* w = open(3);
    ASSERT_TRUE(w);
    select(w, 0, 4);
    command(w, mid_rich_cut);
    // The context menu's command is recorded under the ordinary Cut, which is what Repeat then
    // runs on the new selection.
    EXPECT_EQ(app_prev_command(prog()), mid_cut);
    EXPECT_EQ(plain(w), "two three");
    select(w, 0, 4);
    command(w, mid_repeat);
    EXPECT_EQ(plain(w), "three");
    // Paste puts the cut text back with its formatting.
    command(w, mid_rich_paste);
    // The clipboard holds "two " from the repeated cut, not the "one " of the first.
    EXPECT_EQ(plain(w), "two three");
    // Undo is the editor's own.
    command(w, mid_undo);
    // Only the paste is taken back; the two cuts before it stand.
    EXPECT_EQ(plain(w), "three");
}

TEST_F(RichTextWindowTest, ReplaceTextIsNotAvailableAndOtherCommandsGoToTheMainWindow) {
    RichWindow* w = open(1);
    ASSERT_TRUE(w);
    command(w, mid_replace_text);
    EXPECT_EQ(boxes().texts().back(), "Function not available");
    // Insert Date comes back to the focused rich window.
    select(w, 0, 0);
    command(w, mid_insert_date);
    // A position of 0 means that the text now begins with the current year, so the date went in at
    // the caret.
    EXPECT_EQ(plain(w).find(std::to_string(QDate::currentDate().year())), 0u);
}

TEST_F(RichTextWindowTest, RecolorGivesTheSelectionThePaletteColour) {
    RichWindow* w = open(1);
    ASSERT_TRUE(w);
    select(w, 0, 5);
    // The toolbar's colour reaches the focused rich window through the view.
    ASSERT_TRUE(view_send(prog(), vev_colour, 5).has_value());
    const std::optional<ColourValue> c = tbar_palette_color(prog().toolbar, 5);
    ASSERT_TRUE(c);
    EXPECT_EQ(from_qcolor(format_at(w, 1).foreground().color()), *c);
    // The caret moves to the end of the old selection and the selection goes, so the new colour
    // can be seen.
    EXPECT_EQ(w->control().textCursor().position(), 5);
    EXPECT_FALSE(w->control().textCursor().hasSelection());
}

TEST_F(RichTextWindowTest, AClickShowsTheLineAndPositionOfTheCaret) {
    add_rich(3, "Lines", "{\\rtf1\\ansi one\\par two\\par three}");
    RichWindow* w = open(3);
    ASSERT_TRUE(w);
    Event click = Event::of(e_native);
    click.user_code = rich_msg_parent_notify;
    // Lines count from 1, while the position counts from 0 over the whole text with its breaks:
    // "one" and "two" with their breaks take 8.
    select(w, 8, 8);  // the start of the third line
    w->deliver(click);
    EXPECT_EQ(status_description(prog()), "Line=3  Pos=8");
    select(w, 0, 0);
    w->deliver(click);
    EXPECT_EQ(status_description(prog()), "Line=1  Pos=0");
    // A click into another rich window makes it the focused one.
    RichWindow* other = open(2);
    ASSERT_TRUE(other);
    // Opening the second window gave it the focus; the click event delivered to the first takes it
    // back.
    w->deliver(click);
    EXPECT_EQ(prog().registry.focused_tw.first()->window, w);
    // The other window closing leaves w's text; w closing takes it back.
    ASSERT_TRUE(other->request_close());
    EXPECT_EQ(status_description(prog()), "Line=1  Pos=0");
    ASSERT_TRUE(w->request_close());
    EXPECT_EQ(status_description(prog()), "");
}

TEST_F(RichTextWindowTest, PromoteMakesChildObjectsOfTheSelectedLinesAndClosesTheWindows) {
    add_rich(3, "Parent", "{\\rtf1\\ansi keep\\par alpha\\par beta\\par gamma}");
    RichWindow* w = open(3);
    ASSERT_TRUE(w);
    // The children are placed beside the parent where the last paint drew it.
    prog().objects.objrect.append(ObjRectRec{3, 1, -50, 30, 50, -30});
    // The parent and the other objects are already counted, so the difference is the number of
    // children made.
    const size_t before = prog().doc.j.size();
    // Nothing selected: nothing happens.
    select(w, 2, 2);
    send(mid_promote);
    EXPECT_EQ(prog().doc.j.size(), before);
    // "alpha" begins at 5 and "gamma" ends at 21, so the three lines are selected whole and "keep"
    // is left out.
    select(w, 5, 21);  // alpha, beta, gamma
    send(mid_promote);
    EXPECT_EQ(prog().doc.j.size(), before + 3);
    EXPECT_TRUE(records().empty());
    // The break after "keep" lies before the selection and therefore stays in the parent's text.
    EXPECT_EQ(rtf_plain_text(object_text(3)), "keep\n");
    EXPECT_EQ(undo_name(), "Change RichText");
    ASSERT_TRUE(doc_find_object_by_text(prog().doc, "gamma"));
    // Each line becomes an object named after it; the child is looked up by that text and must be
    // linked from the parent.
    EXPECT_TRUE(doc_get_link(prog().doc, 3, doc_find_object_by_text(prog().doc, "alpha")->id));
}

TEST_F(RichTextWindowTest, FontGivesTheSelectionTheChosenFontInBlack) {
    RichWindow* w = open(1);
    ASSERT_TRUE(w);
    select(w, 11, 14);  // "red"
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(16);
    chosen.setBold(true);
    chosen.setUnderline(true);
    choosers_->fonts = {chosen};
    command(w, mid_rich_font);
    ASSERT_EQ(choosers_->fonts_asked.size(), 1u);
    // The dialog is offered the selection's font without underline, but an underline chosen there
    // is applied.
    EXPECT_FALSE(choosers_->fonts_asked[0].underline());
    const QTextCharFormat f = format_at(w, 11);
    EXPECT_EQ(f.fontPointSize(), 16);
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    EXPECT_TRUE(f.fontUnderline());
    // The word was red before; applying a font sets the colour to black, which is 0.
    EXPECT_EQ(from_qcolor(f.foreground().color()), 0u);
    // A cancelled font dialog changes nothing.
    command(w, mid_rich_font);
    EXPECT_EQ(format_at(w, 11).fontPointSize(), 16);
}

TEST_F(RichTextWindowTest, AFileThatCannotBeWrittenAtClosingKeepsTheWindowOpen) {
    const std::string folder = path("gone");
    ASSERT_TRUE(QDir().mkpath(to_qstring(folder)));
    const std::string name = folder + "/lost.rtf";
    write_bytes(name, plan_rtf);
    RichWindow* w = open(0, name);
    ASSERT_TRUE(w);
    type(w, 0, "edit ");
    // The file was read while its folder existed; without the folder the write after Yes must
    // fail.
    ASSERT_TRUE(QDir(to_qstring(folder)).removeRecursively());
    boxes().answers = {msg_answer_yes};
    // A failed write counts like Cancel: closing would lose the only copy of the text, so the
    // window and its record stay.
    EXPECT_FALSE(w->request_close());
    EXPECT_EQ(records().size(), 1u);
    EXPECT_TRUE(w->control().document()->isModified());
    EXPECT_NE(plain(w).find("edit "), std::string::npos);
}

TEST_F(RichTextWindowTest, TheStoreReadsAnObjectsPlainTextWithoutAWindow) {
    EXPECT_EQ(doc_get_object_content(prog(), 1), "plain bold red\nsecond");
    EXPECT_EQ(doc_get_object_content(prog(), 2), "");
    // An unknown object gives no value, which differs from the empty string of an object without
    // text.
    EXPECT_FALSE(doc_get_object_content(prog(), 77));
    // No window was opened and none took the focus.
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(prog().registry.focused_tw.empty());
    // An open window's edits are not what the store reads.
    RichWindow* w = open(1);
    ASSERT_TRUE(w);
    type(w, 0, "edited ");
    prog().doc.drop_text.clear();
    // The store reads what the object holds. The open window's edit arrives there only when the
    // window closes, and reading neither raises a window nor moves the focus.
    EXPECT_EQ(doc_get_object_content(prog(), 1), "plain bold red\nsecond");
    EXPECT_EQ(records().size(), 1u);
    EXPECT_EQ(prog().registry.focused_tw.first()->window, w);
}

TEST_F(RichTextWindowTest, TheCopyOfARichTextKeepsItsFormatting) {
    RichCopyService* copy = prog().services.rich_copy;
    ASSERT_TRUE(copy);
    const std::optional<std::string> rtf = copy->rich_copy_text(1);
    ASSERT_TRUE(rtf);
    EXPECT_EQ(rtf_plain_text(*rtf), "plain bold red\nsecond");
    // Finding the control words as well as the text shows that the copy is rich text and not the
    // plain reading.
    EXPECT_NE(rtf->find("\\b bold"), std::string::npos) << *rtf;
    EXPECT_NE(rtf->find("\\li720"), std::string::npos) << *rtf;
}

TEST_F(RichTextWindowTest, TheRichTextExportComposesTheOutlineInAnUnsavedWindow) {
    add_object(3, "Gamma");
    JRec g = *doc_get_object(prog().doc, 3);
    // Gamma's text is not rich text, so the export has to handle both kinds in one outline.
    g.ext = "plain words";
    prog().doc.j.remove_all([](const JRec& r) { return r.id == 3; });
    prog().doc.j.append(g);
    put_link(1, 2);
    put_link(2, 3);
    // The outline starts at object 1 and follows the links from 1 to 2 and from 2 to 3, which
    // gives the numbers.
    doc_set_param(prog(), param_seq_start_object, 1);
    const std::string name = path("outline.rtf");
    RichExportService* rich = prog().services.rich_export;
    ASSERT_TRUE(rich);
    ASSERT_TRUE(rich->export_rich_text_file(name));
    ASSERT_EQ(records().size(), 1u);
    RichWindow* w = rich_window_of(records()[0].window);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->title(), name);
    // Each object gives its number and label, an empty line and its text. Budget has no text, so a
    // further empty line stands in its place.
    EXPECT_EQ(plain(w), "1 [Plan]\n\nplain bold red\nsecond\n2 [Budget]\n\n\n3 [Gamma]\n\nplain words\n");
    // The rich text keeps its formatting; the window is edited and unsaved.
    const int bold_at = int(plain(w).find("bold"));
    EXPECT_EQ(format_at(w, bold_at).fontWeight(), QFont::Bold);
    EXPECT_TRUE(w->control().document()->isModified());
    // The outline exists only in the window until it is saved; nothing has been written under the
    // name yet.
    EXPECT_EQ(read_bytes(name), "");
}

TEST_F(RichTextWindowTest, TheRichTextExportWithoutASequenceLeavesTheEmptyWindow) {
    const std::string name = path("none.rtf");
    // With 0 as the start object there is no sequence to compose, so the export returns false, yet
    // the window it opened remains.
    doc_set_param(prog(), param_seq_start_object, 0);
    ModalCloser closer;
    EXPECT_FALSE(prog().services.rich_export->export_rich_text_file(name));
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(read_bytes(name), "");
}

// The editor draws before a paragraph of a numbered list the number that
// paragraph shows, whatever number its list begins at, as Qt draws the
// numbers of a list it counts itself: a list read from a file that numbers
// its one paragraph 7 shows what the seventh paragraph of a list shows.
TEST(RichEditor, AListParagraphShowsItsOwnNumberAsTheEditorDrawsNumbers) {
    const std::string item = "\\pard\\li720\\fi-360{\\pntext ";
    const std::string list = "{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}";
    const std::string head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 intro\\par ";
    std::string seven = head;
    // Paragraphs 1 to 7 carry their numbers in the text before the list settings. The intro is
    // block 0, so list item n is block n.
    for (int i = 1; i <= 7; ++i) seven += item + std::to_string(i) + ".\\tab}" + list + "item\\par ";
    seven += "}";
    // A single list paragraph that calls itself 7. Counted by Qt alone it would be item 1, so its
    // number must come from the file.
    const std::string alone = head + item + "7.\\tab}" + list + "item\\par }";
    struct Case {
        const char* what;
        bool select_all;
    };
    for (const Case& c : {Case{"unselected", false}, Case{"in the selection", true}}) {
        SCOPED_TRACE(c.what);
        RichEdit one(nullptr), all(nullptr);
        rtf_read(alone, *one.document());
        rtf_read(seven, *all.document());
        // Qt draws the numbers of the list of seven itself.
        for (QTextBlock b = all.document()->begin(); b.isValid(); b = b.next()) {
            QTextBlockFormat f = b.blockFormat();
            // A list style on the paragraph itself overrides that of its list. The changed copy is
            // set back whole, because merging a format cannot remove a property.
            f.clearProperty(QTextFormat::ListStyle);
            QTextCursor(b).setBlockFormat(f);
        }
        // Both markers must read "7." before the pictures are compared, or a difference would say
        // nothing about the drawing.
        ASSERT_EQ(rtf_list_marker(one.document()->findBlockByNumber(1)), u"7."_qs);
        ASSERT_EQ(all.document()->findBlockByNumber(7).textList()->itemText(all.document()->findBlockByNumber(7)), u"7."_qs);
        // What each editor shows left of its paragraph's first line.
        auto number_area = [&](RichEdit& e, int block) {
            // Both editors get the same size, so their layouts and pictures can be compared point
            // by point.
            e.resize(400, 400);
            e.show();
            if (c.select_all) e.selectAll();
            // Lets the pending layout and show events run before the picture is taken.
            QCoreApplication::processEvents();
            const QImage shown = e.viewport()->grab().toImage();
            const QTextBlock b = e.document()->findBlockByNumber(block);
            const QRectF box = e.document()->documentLayout()->blockBoundingRect(b);
            const QTextLine line = b.layout()->lineAt(0);
            // The area runs from the left edge to where the first line's text begins, so it holds
            // the number and not the words. Document positions serve as viewport positions here,
            // which holds because the short text is not scrolled.
            const QRect area(0, int(box.top() + line.y()), int(box.left() + line.naturalTextRect().left()),
                             int(line.height()));
            return shown.copy(area);
        };
        // Block 1 of the single list is set against block 7 of the full one, the two paragraphs
        // that should show the same number.
        const QImage drawn = number_area(one, 1);
        const QImage expected = number_area(all, 7);
        // The sizes are compared first, since a different indent or line height would make the
        // pictures differ for another reason.
        ASSERT_EQ(drawn.size(), expected.size());
        EXPECT_EQ(drawn, expected);
        // Something is drawn there.
        bool marked = false;
        // Two empty pictures would also be equal, so at least one point must differ from the
        // corner's colour.
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) marked = marked || drawn.pixel(x, y) != drawn.pixel(0, 0);
        EXPECT_TRUE(marked);
    }
}

}  // namespace
}  // namespace vp::test

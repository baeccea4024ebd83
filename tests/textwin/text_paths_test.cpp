// Every way text leaves or enters the program, tried with Cyrillic, Greek,
// Polish and Japanese text: what is not the document's (rich text, UTF-8
// files, the clipboard, the exports) keeps every character; what the
// document keeps as Windows-1252 (IDs, link labels, Windows-1252 text
// windows) refuses a character the code page lacks where it enters, with
// the note, and never holds a '?' for it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTextDocument>
#include <QTimer>

#include <functional>

#include "commands/commands_fixture.h"
#include "files/file_io.h"
#include "files/open.h"
#include "files/save.h"
#include "files/text_file_window_service.h"
#include "formats/codec.h"
#include "formats/facts.h"
#include "furniture/label_box.h"
#include "platform/cp1252_input.h"
#include "platform/rtf.h"
#include "store/access.h"
#include "store/export.h"
#include "textwin/file_bytes.h"
#include "textwin/hyper_editor.h"
#include "textwin/rich_dialogs.h"
#include "textwin/rich_find.h"
#include "textwin/rich_window.h"
#include "textwin/text_window.h"
#include "textwin/text_windows.h"
#include "util/registry.h"
#include "view/label_box_service.h"
#include "view/view_events.h"
#include "view/view_widget.h"

namespace vp::test {
namespace {

// The name is used for the failure trace alone; the text is what each path carries across.
struct Language {
    const char* name;
    QString text;
};

// Each sample needs at least one character that Windows-1252 lacks, since several paths take the
// first entry of its refusals. The samples differ in how much the code page does hold: the Polish
// one leaves "ód i dbo", the Cyrillic one a comma and a space, the Japanese one nothing, which
// tries the case of an empty result. None has a '?', so one found in the document afterwards can
// only come from a lossy conversion.
const Language languages[] = {
    {"Cyrillic", QStringLiteral(u"Привет, мир")},
    {"Greek", QStringLiteral(u"Καλημέρα κόσμε")},
    {"Polish", QStringLiteral(u"Łódź i źdźbło")},
    {"Japanese", QStringLiteral(u"日本語の文章")},
};

// The three objects SetUp writes. The paths rely on their roles: the first gets its RTF from the
// path that needs it, the second is put back to an empty rich text after each path, the third
// holds plain text.
constexpr uint16_t obj_rich = 1, obj_empty_rich = 2, obj_plain = 3;
constexpr int32_t rich_text_action = 42;

// The RTF of a text as the program writes it.
std::string rtf_of(const QString& text) {
    // Going through a QTextDocument means a path that opens this RTF tests the writer and the
    // reader together.
    QTextDocument d;
    d.setPlainText(text);
    return rtf_write(d);
}

// The characters of text that Windows-1252 holds, and the notes the others
// draw, one each.
QString storable_part(const QString& text) {
    // The text is taken one UTF-16 unit at a time, which is one character each only while the
    // samples stay within the Basic Multilingual Plane; a surrogate pair would be split in two.
    QString out;
    for (QChar ch : text)
        if (cp1252_holds(QString(ch))) out += ch;
    return out;
}
std::vector<std::string> refusals(const QString& text) {
    // One note for each occurrence, in text order and with repeats: "Łódź i źdźbło" gives five,
    // for Ł, ź, ź, ź and ł. Input refused character by character is compared with the whole list,
    // input refused in one piece with its first entry.
    std::vector<std::string> out;
    for (QChar ch : text)
        if (!cp1252_holds(QString(ch))) out.push_back(cp1252_refusal_text(cp1252_missing_char(QString(ch))));
    return out;
}

// One path: it sets up, carries the text across and checks what arrived.
struct Path {
    const char* what;
    std::function<void(const QString&)> run;
};

// Opens a small document of three objects and one link from a real file, and offers the steps the
// paths are made of. The open text windows are found through the program's registry, where the
// newest is the last, and the notes through the recorded boxes, which must be cleared before a run
// whose notes are counted.
class TextPathsTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        window_->resize(800, 600);
        window_->show();
        std::string text = util_format(new_document_template, {format_release_current});
        const auto object = [&](uint16_t id, const char* label, int32_t x) {
            JRec o;
            o.id = id;
            o.id_text = label;
            o.level = 1;
            o.x = x;
            o.size = 40;
            o.flags = 1;
            text += "\n" + fact_to_line(o);
        };
        object(obj_rich, "Start", -200);
        object(obj_empty_rich, "Other", 0);
        object(obj_plain, "Plain", 200);
        BRec link;
        link.from = obj_rich;
        link.to = obj_empty_rich;
        link.label = "B";
        text += "\n" + fact_to_line(link);
        text += "\n" + fact_to_line(PRec{param_seq_start_object, obj_rich});
        // The document is written out and opened by the program's own reader, so the objects and
        // the link are loaded as a user's file would be.
        file_write_whole_text(path("paths.vrn"), text);
        // A fatal failure here ends SetUp and skips the test body; without it make_rich would
        // dereference an object that was not loaded.
        ASSERT_EQ(file_open_document(prog(), path("paths.vrn")), OpenResult::opened);
        make_rich(obj_empty_rich, "");
        paint();
        // Drops whatever opening and painting may have shown, so that the first path counts its
        // own notes.
        boxes().shown.clear();
    }
    // The windows are closed with their changes dropped, and before the base class takes down the
    // program whose registry lists them. The loop ends because each close removes its record.
    void TearDown() override {
        while (!prog().registry.tw_inst.empty()) close_last_window();
        CommandsTest::TearDown();
    }
    void paint() {
        // repaint paints at once, where update would merely queue it; the events that follow from
        // it are then run before paint returns.
        if (auto* view = dynamic_cast<ViewWidget*>(view_get_view_inst(prog()))) view->client()->repaint();
        QCoreApplication::processEvents();
    }
    void make_rich(uint16_t id, const std::string& rtf) {
        // The object must exist, as the result is dereferenced unchecked. The record is copied,
        // changed, removed and appended again, so it moves to the end of the object list; its ID
        // and label stay the same.
        JRec o = *doc_get_object(prog().doc, id);
        o.action = rich_text_action;
        o.ext = rtf;
        prog().doc.j.remove_all([id](const JRec& r) { return r.id == id; });
        prog().doc.j.append(o);
    }
    void set_plain(uint16_t id, const std::string& text) {
        JRec o = *doc_get_object(prog().doc, id);
        // Only the object's text changes; its action is kept, unlike in make_rich.
        o.ext = text;
        prog().doc.j.remove_all([id](const JRec& r) { return r.id == id; });
        prog().doc.j.append(o);
    }
    RichWindow* open_rich(uint16_t id) {
        // The window is opened through the same service the program uses, with the object's label
        // passed along. The newest registry record is then taken to be this window, which holds as
        // long as no other was open before.
        prog().services.text_file_windows->rich_open(id, doc_get_object_text(prog().doc, id).value_or(""), 0);
        const TextWindowRec* last = prog().registry.tw_inst.last();
        return last ? rich_window_of(last->window) : nullptr;
    }
    TextWindow* open_plain(uint16_t id, const std::string& file, int32_t kind) {
        // The paths use two forms: an object's ID with an empty file name and kind 1 for the
        // object's own text, and ID 0 with a file name and kind 3 for a UTF-8 file.
        prog().services.text_file_windows->tw_open(id, file, kind);
        const TextWindowRec* last = prog().registry.tw_inst.last();
        return last ? tw_window_of(last->window) : nullptr;
    }
    // Closes the last window, its changes dropped or, with keep, kept as
    // the user's closing keeps them (an object's window stores its text).
    void close_last_window(bool keep = false) {
        // There must be an open window, since the last record is dereferenced unchecked.
        QWidget* w = prog().registry.tw_inst.last()->window;
        // Clearing the modified mark first makes the close find nothing to store. Without it, text
        // pasted by one path would end up in the object and be there for the next.
        if (auto* r = rich_window_of(w); r && !keep) r->control().document()->setModified(false);
        if (auto* t = tw_window_of(w); t && !keep) t->editor().clear_modified();
        // The cast is unchecked: each window in the registry has to be a TextFrame, whether it
        // holds rich or plain text.
        static_cast<TextFrame*>(w)->request_close();
        // A widget released with deleteLater is destroyed only when its deferred delete event is
        // handled, which processEvents does not do by itself. Sending it here finishes the close
        // before the next step.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void select_all(QTextEdit& e) { e.selectAll(); }
    // The clipboard takes ownership of the data, so the paths create it with new and never delete
    // it.
    static void set_clipboard(QMimeData* data) { QGuiApplication::clipboard()->setMimeData(data); }
    static void set_clipboard_text(const QString& text) { QGuiApplication::clipboard()->setText(text); }
    static void key(QWidget* to, const QString& text) {
        // The key code is 0 and only the text is set, so an editor sees a typed character and no
        // shortcut. sendEvent is synchronous: a note for the character is already recorded when
        // this returns.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(to, &press);
    }
    LabelBoxWindow* open_box(int32_t mode, uint16_t a, uint16_t b) {
        // For an object, a is its ID and b is 0; for a link, a and b are its two ends. The result
        // is the box now open, null if there is none.
        prog().services.label_box->textbox_open(nullptr, mode, a, b, false);
        return textbox_window(prog());
    }
    std::vector<std::string> notes() { return boxes().texts(); }
    // Replace Text in the window as the user gives it: the text to find
    // written into its field, the replacement typed key by key.
    void replace_text(TextWindow& w, const QString& find, const QString& with) {
        // The answers are set up before the command, because deliver does not return until both
        // dialogs are closed. The first is given to the dialog asking for the text to find, the
        // second to the one asking for the replacement.
        std::vector<std::function<void(QInputDialog&)>> answers = {
            [&](QInputDialog& d) {
                d.setTextValue(find);
                d.accept();
            },
            [&](QInputDialog& d) {
                QLineEdit* edit = d.findChild<QLineEdit*>();
                ASSERT_TRUE(edit);
                // setTextValue would hand over the replacement in one piece; typing it lets the
                // field refuse one character and take the next.
                for (QChar ch : with) key(edit, QString(ch));
                d.accept();
            },
        };
        size_t answered = 0;
        // Guards against answering one dialog twice while it is still closing. As a QPointer it
        // turns null when the dialog is destroyed, so a second dialog created at the same address
        // still counts as new.
        QPointer<QInputDialog> last;
        QTimer poll;
        // An interval of 0 fires whenever the event loop is idle, including the nested loop of a
        // modal dialog, which is the only place the answers can run.
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Another kind of modal window gives null here and is left alone.
            auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!d || d == last || answered == answers.size()) return;
            last = d;
            // The index moves on before the answer runs, so a timeout during the answer cannot
            // choose the same one again.
            answers[answered++](*d);
        });
        poll.start();
        w.deliver(Event::menu(mid_replace_text));
        // Fails if the command ended without asking both questions, for instance when the first
        // dialog led nowhere.
        EXPECT_EQ(answered, answers.size());
    }
};

TEST_F(TextPathsTest, EveryWayInAndOutKeepsTheCharactersOrRefusesThemWithTheNote) {
    // A failed ASSERT inside a path returns from that path's lambda alone; the loop below still
    // cleans up and goes on with the next path.
    const Path paths[] = {
        {"copy in a rich text window: the plain text beside the RTF",
         [&](const QString& text) {
             // The é is a character Windows-1252 holds, placed beside ones it lacks, so that both
             // sorts go through the same RTF.
             make_rich(obj_rich, rtf_of("Latin caf\u00e9 " + text + " end"));
             RichWindow* w = open_rich(obj_rich);
             ASSERT_TRUE(w);
             w->control().selectAll();
             w->control().copy();
             EXPECT_EQ(QGuiApplication::clipboard()->text(), "Latin caf\u00e9 " + text + " end");
             EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("text/rtf"));
         }},
        {"copy in a UTF-8 text file window",
         [&](const QString& text) {
             write_bytes(path("utf8.txt"), to_utf8("Latin caf\u00e9 " + text + "\n"));
             TextWindow* w = open_plain(0, path("utf8.txt"), 3);
             ASSERT_TRUE(w);
             w->editor().selectAll();
             w->editor().copy();
             EXPECT_EQ(QGuiApplication::clipboard()->text(), "Latin caf\u00e9 " + text + "\n");
         }},
        {"paste of plain text into a rich text window",
         [&](const QString& text) {
             RichWindow* w = open_rich(obj_empty_rich);
             ASSERT_TRUE(w);
             set_clipboard_text(text);
             w->control().paste();
             // The whole content can be compared because the object's rich text is empty at the
             // start of each path.
             EXPECT_EQ(w->control().toPlainText(), text);
         }},
        {"paste of HTML alone into a rich text window, as rich text",
         [&](const QString& text) {
             RichWindow* w = open_rich(obj_empty_rich);
             ASSERT_TRUE(w);
             auto* html = new QMimeData;
             // Escaping keeps characters of the text from being read as markup.
             html->setHtml("<p>before <b>" + text.toHtmlEscaped() + "</b> after</p>");
             set_clipboard(html);
             w->control().paste();
             // Trimmed because inserting a paragraph may leave line breaks around it; the text
             // between has to match exactly.
             EXPECT_EQ(w->control().toPlainText().trimmed(), "before " + text + " after");
             QTextCursor c(w->control().document());
             // charFormat describes the character before the cursor. "before " has 7 characters,
             // so position 8 lies just behind the first bold one.
             c.setPosition(int(QString("before ").size()) + 1);
             EXPECT_GT(c.charFormat().fontWeight(), QFont::Medium) << "the bold part stays bold";
         }},
        {"paste of HTML with plain text beside it into a rich text window: the HTML",
         [&](const QString& text) {
             RichWindow* w = open_rich(obj_empty_rich);
             ASSERT_TRUE(w);
             auto* both = new QMimeData;
             both->setHtml("<p><i>" + text.toHtmlEscaped() + "</i></p>");
             // Differs from the HTML on purpose: the content after the paste shows which of the
             // two was taken.
             both->setText("the plain text");
             set_clipboard(both);
             w->control().paste();
             EXPECT_EQ(w->control().toPlainText().trimmed(), text);
             QTextCursor c(w->control().document());
             // Position 1 reads the format of the very first character.
             c.setPosition(1);
             EXPECT_TRUE(c.charFormat().fontItalic());
         }},
        {"paste into a UTF-8 text file window",
         [&](const QString& text) {
             write_bytes(path("utf8.txt"), to_utf8(QStringLiteral(u"\u00fcber ")));
             TextWindow* w = open_plain(0, path("utf8.txt"), 3);
             ASSERT_TRUE(w);
             // A paste goes in at the cursor, so it must stand behind the text already there.
             w->editor().moveCursor(QTextCursor::End);
             set_clipboard_text(text);
             w->editor().paste();
             EXPECT_EQ(w->editor().toPlainText(), QStringLiteral(u"\u00fcber ") + text);
             EXPECT_TRUE(notes().empty());
         }},
        {"paste into an object's plain text window (Windows-1252): refused with the note",
         [&](const QString& text) {
             set_plain(obj_plain, "kept");
             TextWindow* w = open_plain(obj_plain, "", 1);
             ASSERT_TRUE(w);
             set_clipboard_text(text);
             w->editor().paste();
             // A paste is refused as a whole: even the characters the code page holds, such as the
             // Polish ó and d, stay out.
             EXPECT_EQ(w->editor().toPlainText(), "kept");
             // One note for the whole paste, about the first missing character; for the Polish
             // text that is Ł.
             EXPECT_EQ(notes(), std::vector<std::string>{refusals(text).front()});
         }},
        {"Replace Text in an object's plain text window (Windows-1252): each character refused as it is typed, "
         "the rest kept",
         [&](const QString& text) {
             set_plain(obj_plain, "kept abc kept");
             TextWindow* w = open_plain(obj_plain, "", 1);
             ASSERT_TRUE(w);
             replace_text(*w, "abc", "x" + text + "y");
             // With the Polish text, "kept abc kept" becomes "kept xód i dboy kept". The x and y
             // show that typing goes on before and after the refused characters.
             const QString kept = "kept x" + storable_part(text) + "y kept";
             EXPECT_EQ(w->editor().toPlainText(), kept);
             EXPECT_EQ(notes(), refusals(text));
             // Closing with the changes kept stores the editor's text in the object, so the next
             // check reads what reached the document and not what the window shows.
             close_last_window(true);
             EXPECT_EQ(doc_get_object_ext(prog().doc, obj_plain), from_qstring(kept));
         }},
        {"Replace Text in a UTF-8 text file window: taken whole",
         [&](const QString& text) {
             write_bytes(path("utf8 notes.txt"), to_utf8(QStringLiteral(u"caf\u00e9 abc end")));
             TextWindow* w = open_plain(0, path("utf8 notes.txt"), 3);
             ASSERT_TRUE(w);
             replace_text(*w, "abc", text);
             // The same typing as in the Windows-1252 window, but here the field has to let each
             // character through.
             EXPECT_EQ(w->editor().toPlainText(), QStringLiteral(u"caf\u00e9 ") + text + " end");
             EXPECT_TRUE(notes().empty());
         }},
        {"the outline text export of a rich text: written as UTF-8, opened whole",
         [&](const QString& text) {
             make_rich(obj_rich, rtf_of("Latin caf\u00e9 " + text + " end"));
             const std::string name = path("outline.txt");
             ASSERT_TRUE(doc_save_or_export(prog(), name));
             const std::string bytes = read_bytes(name);
             EXPECT_TRUE(text_is_utf8(bytes));
             // Checked on the raw bytes of the file, line ends included: the object's ID and label
             // form the heading, and its text follows on the next line.
             EXPECT_NE(from_utf8(bytes).indexOf("1 [Start]\r\nLatin caf\u00e9 " + text + " end\r\n"), -1);
             // The export also opens the file it wrote in a text window, which is the newest
             // record.
             const TextWindowRec* shown = prog().registry.tw_inst.last();
             ASSERT_TRUE(shown);
             TextWindow* w = tw_window_of(shown->window);
             ASSERT_TRUE(w);
             // Only the one line is looked for, since the editor does not keep the file's CR LF
             // line ends in its text.
             EXPECT_NE(w->editor().toPlainText().indexOf("Latin caf\u00e9 " + text + " end"), -1);
         }},
        {"typing into the label box of an object: each character the document cannot hold is refused",
         [&](const QString& text) {
             LabelBoxWindow* box = open_box(label_box_object, obj_plain, 0);
             ASSERT_TRUE(box);
             box->edit()->clear();
             // The box opens with its closing timer running; without this check the later test for
             // 0 would prove nothing.
             ASSERT_NE(box->timer(), 0);
             for (QChar ch : text) key(box->edit(), QString(ch));
             EXPECT_EQ(box->edit()->text(), storable_part(text));
             EXPECT_EQ(notes(), refusals(text));
             // The user is at work: the box does not close by itself, nor
             // while the note is up.
             EXPECT_EQ(box->timer(), 0);
             // Finishing the box writes its text to the document. With the Japanese text nothing
             // was accepted, so the label becomes empty, and the loop below restores it.
             textbox_finish(prog());
             EXPECT_EQ(doc_get_object_text(prog().doc, obj_plain), from_qstring(storable_part(text)));
         }},
        {"composing in the label box with an input method: refused whole",
         [&](const QString& text) {
             LabelBoxWindow* box = open_box(label_box_object, obj_plain, 0);
             ASSERT_TRUE(box);
             box->edit()->setText("Plain");
             QInputMethodEvent compose;
             // An input method commits its text in one event, so unlike single keys it is refused
             // whole, with one note about the first missing character.
             compose.setCommitString(text);
             QCoreApplication::sendEvent(box->edit(), &compose);
             EXPECT_EQ(box->edit()->text(), "Plain");
             EXPECT_EQ(notes(), std::vector<std::string>{refusals(text).front()});
         }},
        {"pasting into the label box, by the program's Paste and by the editor's key: refused",
         [&](const QString& text) {
             LabelBoxWindow* box = open_box(label_box_object, obj_plain, 0);
             ASSERT_TRUE(box);
             set_clipboard_text(text);
             // With the label box open the Paste command goes to the box; the same command without
             // a box goes to the diagram, as a later path checks.
             ASSERT_TRUE(app_send_menu_command(prog(), mid_paste));
             EXPECT_EQ(box->timer(), 0);
             // The first paste stopped the timer. It is started again so that the check after
             // Ctrl+V shows that the key stops it too.
             box->start_close_timer(3000);
             QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString());
             QCoreApplication::sendEvent(box->edit(), &paste);
             EXPECT_EQ(box->timer(), 0);
             EXPECT_EQ(box->edit()->text(), "Plain");
             // Two pastes, two equal notes: neither way in is silent, and neither reports twice.
             EXPECT_EQ(notes(), std::vector<std::string>(2, refusals(text).front()));
             textbox_finish(prog());
             EXPECT_EQ(doc_get_object_text(prog().doc, obj_plain), "Plain");
         }},
        {"typing a link label into its label box: refused",
         [&](const QString& text) {
             LabelBoxWindow* box = open_box(label_box_link, obj_rich, obj_empty_rich);
             ASSERT_TRUE(box);
             box->edit()->clear();
             for (QChar ch : text) key(box->edit(), QString(ch));
             EXPECT_EQ(notes(), refusals(text));
             textbox_finish(prog());
             // The link must outlive the edit even when its label ends up empty, as it does with
             // the Japanese text.
             EXPECT_EQ(doc_get_link(prog().doc, obj_rich, obj_empty_rich)->label, from_qstring(storable_part(text)));
         }},
        {"Paste Label on a link: refused",
         [&](const QString& text) {
             prog().registry.popup_menu_inst.clear();
             // The command finds its link in this record, which stands for the popup menu opened
             // on the link; an older record would point it elsewhere.
             prog().registry.popup_menu_inst.append(PopupMenuRec{obj_rich, obj_empty_rich});
             set_clipboard_text(text);
             app_send_menu_command(prog(), mid_link_paste_label);
             EXPECT_EQ(doc_get_link(prog().doc, obj_rich, obj_empty_rich)->label, "B");
             EXPECT_EQ(notes(), std::vector<std::string>{refusals(text).front()});
         }},
        {"paste of text into the diagram, where it would become a new object's ID: refused",
         [&](const QString& text) {
             // Emptied first so that an entry found afterwards could only come from this paste.
             prog().registry.create_obj_later.clear();
             set_clipboard_text(text);
             app_send_menu_command(prog(), mid_paste);
             EXPECT_TRUE(prog().registry.create_obj_later.empty());
             EXPECT_EQ(notes(), std::vector<std::string>{refusals(text).front()});
         }},
        {"Find Text in a rich text window finds the text and quotes a missing one whole",
         [&](const QString& text) {
             const QString shown = "Latin caf\u00e9 " + text + " end";
             make_rich(obj_rich, rtf_of(shown));
             RichWindow* w = open_rich(obj_rich);
             ASSERT_TRUE(w);
             const auto find = [&](const QString& wanted) {
                 // A new cursor stands at position 0, so each search starts at the top and not
                 // where the last one ended.
                 QTextCursor start(w->control().document());
                 w->control().setTextCursor(start);
                 // The first function works the dialog while the second, which opens it, is still
                 // waiting for it to close.
                 while_modal(
                     [&](Dialog& d) {
                         auto* edit = qobject_cast<QLineEdit*>(d.control(rich_find_text_field));
                         ASSERT_TRUE(edit);
                         edit->clear();
                         for (QChar ch : wanted) key(edit, QString(ch));
                         click(d, 1);
                     },
                     [&] { return rich_find_text_dialog(prog(), w->control()); });
             };
             find(text);
             // The cursor has to stand at the start of the match: "Latin café " has 11 characters,
             // so the position is 11.
             EXPECT_EQ(w->control().textCursor().position(), shown.indexOf(text));
             EXPECT_TRUE(notes().empty());
             // The text occurs once in the window, so its double cannot be found and the note has
             // to quote it in full.
             find(text + text);
             // Fatal, because the next lines read the first box.
             ASSERT_EQ(boxes().shown.size(), 1u);
             // The note has to be marked as UTF-8, as the text it quotes cannot be written in
             // Windows-1252.
             EXPECT_TRUE(boxes().shown[0].utf8);
             EXPECT_EQ(from_utf8(boxes().shown[0].text), "Text not found: " + text + text);
         }},
    };
    for (const Language& l : languages) {
        for (const Path& p : paths) {
            SCOPED_TRACE(std::string(l.name) + ": " + p.what);
            // Each run compares its notes exactly, so none may be left from the run before.
            boxes().shown.clear();
            p.run(l.text);
            // Some paths leave the box open. It must be gone before the next one, or that path's
            // Paste would reach the box and not the diagram.
            if (LabelBoxWindow* box = textbox_window(prog())) box->close_box();
            while (!prog().registry.tw_inst.empty()) close_last_window();
            // No path leaves a '?' in the document.
            for (const JRec& o : prog().doc.j.each()) EXPECT_EQ(o.id_text.find('?'), std::string::npos);
            for (const BRec& b : prog().doc.b.each()) EXPECT_EQ(b.label.find('?'), std::string::npos);
            // The next path starts from the document as it was.
            const std::optional<JRec> plain = doc_get_object(prog().doc, obj_plain);
            // Only the label is put back here. The object's text needs no restoring, because the
            // paths that open it set it first.
            if (plain && plain->id_text != "Plain") {
                JRec o = *plain;
                o.id_text = "Plain";
                prog().doc.j.remove_all([](const JRec& r) { return r.id == obj_plain; });
                prog().doc.j.append(o);
            }
            if (std::optional<BRec> b = doc_get_link(prog().doc, obj_rich, obj_empty_rich); b && b->label != "B") {
                b->label = "B";
                doc_replace_link(prog(), obj_rich, obj_empty_rich, *b);
            }
            // Done after each path, changed or not, because the paste paths compare the whole
            // content of this object's window.
            make_rich(obj_empty_rich, "");
        }
    }
}

}  // namespace
}  // namespace vp::test

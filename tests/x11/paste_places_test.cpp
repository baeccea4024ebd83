// Every place that takes a paste or a drop, with the clipboard in every
// state a desktop leaves it in: nothing on it, no program owning it (the one
// that copied has ended), a line or 4 MiB of another program's text, a
// picture alone, the program's own copied items. Each is pasted with Ctrl+V
// and Shift+Insert and dropped: the program lives, text arrives where the
// place takes text, and whatever else leaves the place as it was.
#include <QLineEdit>

#include <functional>
#include <sstream>

#include "analysiswin/report_edit.h"
#include "dialog_driver.h"
#include "files/file_dialogs.h"
#include "furniture/label_box.h"
#include "store/unmark.h"
#include "textwin/hyper_editor.h"
#include "textwin/rich_open.h"
#include "textwin/text_window.h"
#include "textwin/text_windows.h"
#include "x11_fixture.h"

namespace vp::test::x11 {
namespace {

enum class Way { ctrl_v, shift_insert, drop };
constexpr Way ways[] = {Way::ctrl_v, Way::shift_insert, Way::drop};
const char* way_name(Way w) {
    switch (w) {
    case Way::ctrl_v: return "Ctrl+V";
    case Way::shift_insert: return "Shift+Insert";
    case Way::drop: return "a drop";
    }
    return "?";
}

// A place open for the pastes: the widget that takes them, what it holds as
// text, and how it is made ready for the next one.
struct Place {
    QWidget* target = nullptr;
    std::function<std::string()> text;
    // Makes the place ready for the next paste: a text editor with all its
    // text selected, so that pasted text replaces it and anything else
    // leaves it as it was; a line with the caret at its end, as a paste of
    // nothing into a line takes its selection away, as in every Qt program.
    std::function<void()> make_ready;
    // Whether text pasted or dropped here arrives (a read-only field and
    // the diagram take none).
    bool takes_text = true;
};

class PastePlaces : public ProgramOnX {
protected:
    // Pastes every clipboard state in every way into the place and checks
    // what each left.
    void paste_everything(Place& place, const std::string& where) {
        for (ClipState s : clip_states) {
            put_on_clipboard(s);
            for (Way w : ways) {
                SCOPED_TRACE(where + ", " + clip_state_name(s) + " by " + way_name(w));
                place.make_ready();
                const std::string before = place.text();
                paste(place.target, s, w);
                const std::string after = place.text();
                if (place.takes_text && clip_state_is_text(s)) {
                    // The text arrives (a long one as far as the place
                    // holds text: a line edit keeps 32,767 characters).
                    const std::string start = foreign_text(s).left(20).toStdString();
                    EXPECT_NE(after.find(start), std::string::npos) << after.substr(0, 200);
                } else {
                    EXPECT_EQ(after.substr(0, 400), before.substr(0, 400));
                    EXPECT_EQ(after.size(), before.size());
                }
            }
        }
    }
    void paste(QWidget* target, ClipState s, Way w) {
        switch (w) {
        case Way::ctrl_v: key(target, Qt::Key_V, Qt::ControlModifier); break;
        case Way::shift_insert: key(target, Qt::Key_Insert, Qt::ShiftModifier); break;
        case Way::drop: drop(target, dropped_data(s).get()); break;
        }
    }

    // Runs act on the modal dialog the command opens, once it is up; then
    // closes it.
    void in_modal_dialog(int32_t command, int resource, const std::function<void(Dialog&)>& act) {
        closer_.hold(true);
        EXPECT_TRUE(when_modal_up(resource, act, [&] { send(command); })) << "the dialog " << resource << " never came up";
        closer_.hold(false);
    }

    static Place plain_text_place(QPlainTextEdit* e) {
        return Place{e, [e] { return e->toPlainText().toStdString(); }, [e] { e->selectAll(); }, !e->isReadOnly()};
    }
    static Place line_place(QLineEdit* e) {
        return Place{e, [e] { return e->text().toStdString(); }, [e] { e->end(false); }, !e->isReadOnly()};
    }
};

TEST_F(PastePlaces, ALabelBoxTakesEveryClipboard) {
    mark_unmark_all(prog());
    prog().registry.popup_menu_inst.clear();
    prog().registry.popup_menu_inst.append(PopupMenuRec{obj_a, 0});
    send(mid_object_change_id);
    LabelBoxWindow* box = textbox_window(prog());
    ASSERT_TRUE(box);
    Place place = line_place(box->edit());
    paste_everything(place, "label box");
    ASSERT_EQ(textbox_window(prog()), box) << "the box closed";
    box->close_box();
}

TEST_F(PastePlaces, AnObjectsTextWindowTakesEveryClipboard) {
    ASSERT_TRUE(tw_open(prog(), obj_b, "", 1));
    TextWindow* w = nullptr;
    for (const TextWindowRec& r : prog().registry.tw_inst.each())
        if (r.object_id == obj_b) w = dynamic_cast<TextWindow*>(r.window.get());
    ASSERT_TRUE(w);
    Place place = plain_text_place(&w->editor());
    paste_everything(place, "text window");
}

TEST_F(PastePlaces, ARichTextWindowTakesEveryClipboard) {
    RichWindow* w = rich_open(prog(), obj_rich, "Plan", rich_mode_visible);
    ASSERT_TRUE(w);
    RichEdit* e = &w->control();
    Place place{e, [e] { return e->toPlainText().toStdString(); }, [e] { e->selectAll(); }, true};
    paste_everything(place, "rich text window");
}

TEST_F(PastePlaces, TheAnalyzersReportTakesEveryClipboard) {
    in_modal_dialog(mid_analyzer, dlg_analyzer, [&](Dialog& d) {
        ReportEdit* report = d.findChild<ReportEdit*>();
        ASSERT_TRUE(report);
        ASSERT_FALSE(report->report_text().empty());
        Place place{report, [report] { return report->report_text(); }, [report] { report->selectAll(); }, true};
        paste_everything(place, "the Analyzer's report");
    });
}

TEST_F(PastePlaces, DialogFieldsTakeEveryClipboard) {
    in_modal_dialog(mid_information, dlg_file_info, [&](Dialog& d) {
        auto* title = qobject_cast<QLineEdit*>(d.control(fileinfo_title));
        ASSERT_TRUE(title);
        Place line = line_place(title);
        paste_everything(line, "a dialog's line");
        // The dialog's field of several lines shows facts and takes no text.
        auto* facts = qobject_cast<QPlainTextEdit*>(d.control(fileinfo_text));
        ASSERT_TRUE(facts);
        Place lines = plain_text_place(facts);
        EXPECT_FALSE(lines.takes_text);
        paste_everything(lines, "a dialog's read-only lines");
    });
}

// The diagram takes with Ctrl+V what the clipboard holds: text as the label
// of an object the next click makes, the program's items and a picture as
// new objects; Shift+Insert is no key of the diagram, and a drop brings only
// files.
TEST_F(PastePlaces, TheDiagramTakesEveryClipboard) {
    QWidget* client = view()->client();
    for (ClipState s : clip_states) {
        put_on_clipboard(s);
        for (Way w : ways) {
            SCOPED_TRACE(std::string("the diagram, ") + clip_state_name(s) + " by " + way_name(w));
            mark_unmark_all(prog());
            prog().registry.create_obj_later.clear();
            const size_t objects = prog().doc.j.size();
            paste(client, s, w);
            paint();
            const bool pasted = w == Way::ctrl_v;
            const bool new_object = pasted && (s == ClipState::own_block || s == ClipState::pictures_only);
            EXPECT_EQ(prog().doc.j.size(), objects + (new_object ? 1 : 0));
            EXPECT_EQ(prog().registry.create_obj_later.size(), pasted && clip_state_is_text(s) ? 1u : 0u);
        }
    }
}

}  // namespace
}  // namespace vp::test::x11

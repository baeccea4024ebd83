// Every writer of the program against every fault it can meet: a short
// write (the file size limit stops it part way), a full disk, a read-only
// file, a folder that is gone, a refused copy (a named pipe or a read-only
// earlier copy where the writer keeps its backup), a kill in the middle of
// the write, a Backup setting edited by hand and a document read only in
// part. After each, the earlier file is byte for byte as it was and nothing
// stands beside it, the user has been told which file was not written, and
// the program's state says what is on the disk: the document's current
// name, caption, recent files and changed flag, a text window's title and
// its changed state. Then two tables of what the program must never write
// over: the kept original of a document read only in part, through every
// writer of a file of its stem, and each data file of the program refused
// unread, through every command that writes it and Exit.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QTextCursor>

#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <functional>
#include <set>

#include <QListWidget>

#include "aids/checklist_state.h"
#include "aids/checklists.h"
#include "aidswin/checklist_dialogs.h"
#include "app/checklist_steps.h"
#include "dialog_driver.h"
#include "fakes/file_size_limit.h"
#include "dialogs/dialog_registry.h"
#include "file_contents.h"
#include "files/desktop_setup.h"
#include "files/file_io.h"
#include "files/history.h"
#include "files/save.h"
#include "files/scramble.h"
#include "files/settings.h"
#include "findwin/find_dialogs.h"
#include "full_disk.h"
#include "furniture/status_window.h"
#include "objects/object_tables.h"
#include "odd_entries.h"
#include "outputwin/output_fixture.h"
#include "outputwin/print_dialog.h"
#include "properties/object_text.h"
#include "store/paste.h"
#include "textwin/hyper_editor.h"
#include "textwin/rich_window.h"
#include "textwin/text_windows.h"
#include "textwin/textwin_state.h"
#include "view/window_readers.h"
#include "words/spell_check.h"
#include "words/spell_fixture.h"
#include "words/speller.h"
#include "wordswin/spell_dialogs.h"

namespace vp::test {
namespace {

enum class Fault {
    none,              // the write as it should go
    short_write,       // the file size limit stops the write part way
    full_disk,         // the file's folder is on a full disk
    read_only,         // the file is read-only
    folder_gone,       // the file's folder is gone
    refused_copy,      // a named pipe stands where the writer keeps its copy
    read_only_copy,    // the earlier copy is read-only
    killed,            // the program is killed while it writes
    backup_setting,    // the Backup setting has the wrong length (edited by hand)
};

const char* fault_name(Fault f) {
    switch (f) {
    case Fault::none: return "AsItShould";
    case Fault::short_write: return "ShortWrite";
    case Fault::full_disk: return "FullDisk";
    case Fault::read_only: return "ReadOnlyFile";
    case Fault::folder_gone: return "FolderGone";
    case Fault::refused_copy: return "RefusedCopy";
    case Fault::read_only_copy: return "ReadOnlyEarlierCopy";
    case Fault::killed: return "KilledMidway";
    case Fault::backup_setting: return "BackupSettingOfWrongLength";
    }
    return "?";
}

// Earlier files are smaller than this and new outputs larger, so that the
// limit and the room of the full disk let a writer's copy of the earlier
// file through and stop the new file.
constexpr int64_t room = 8192;

// When the writer keeps a copy of the file: none, before it replaces the
// file (a copy that cannot be made stops the write), after the write, or the
// writer writes a copy and nothing else.
enum class Copy { none, before, after, itself };
// What of the program's state must say what is on the disk.
enum class Follows { nothing, document, window };

struct Files {
    std::string target;  // the file the writer writes
    std::string copy;    // where it keeps a copy, if it does
};

class Writers;

struct Writer {
    const char* id;
    Copy copy;
    Follows follows;
    std::vector<Fault> faults;
    // Makes the earlier files and brings the program to the write, with a
    // new output larger than the room.
    Files (*prepare)(Writers&);
    // The write as the user asks for it.
    void (*write)(Writers&);
};

struct Row {
    const Writer* writer;
    Fault fault;
};

std::string bytes_of(const std::string& path) { return file_contents(path).value_or("<missing>"); }

void put_bytes(const std::string& path, const std::string& bytes) {
    QFile f(to_qstring(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path;
    ASSERT_EQ(f.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

// A text of many lines, larger than the room.
std::string large_text(const std::string& line) {
    std::string text;
    for (int i = 0; int64_t(text.size()) < 3 * room; ++i) text += line + " " + std::to_string(i) + "\n";
    return text;
}

// How an entry stands, for a message: kind, permissions, size.
std::string described(const std::optional<EntryState>& s) {
    if (!s) return "nothing";
    return "mode " + std::to_string(s->mode) + ", " +
           (s->contents ? std::to_string(s->contents->size()) + " bytes" : std::string("no contents"));
}

// The started program and what the writers below use of it.
class Writers : public OutputTest {
public:
    // What the writers below use of the program's fixture.
    using OutputTest::boxes;
    using OutputTest::choosers_;
    using OutputTest::current;
    using OutputTest::path;
    using OutputTest::print_dialog;
    using OutputTest::prog;
    using OutputTest::send;
    using OutputTest::view;

    void SetUp() override {
        OutputTest::SetUp();
        ASSERT_TRUE(QDir(home_.path()).mkpath("work"));
    }
    void TearDown() override {
        for (QWidget* w : dlgs_find_modeless(prog(), dlg_find_objects)) Dialog::of(w)->destroy();
        OutputTest::TearDown();
        QApplication::clipboard()->clear();
    }

    std::string work(const std::string& name) const { return path("work/" + name); }

    // A small document of three objects.
    static std::string small_document() {
        return small_document_text({small_document_object(1, "One", 1), small_document_object(2, "Two", 1),
                                    small_document_object(3, "Three", 1)});
    }
    void open_document(const std::string& name, const std::string& text) {
        put_bytes(name, text);
        file_clear_document_changed(prog());
        ASSERT_EQ(file_open_document(prog(), name), OpenResult::opened);
    }
    // Objects enough that the document's file outgrows the room, each with a
    // text and linked to the next, so that an outline holds them all.
    void grow_document() {
        for (uint16_t id = 10; id < 140; ++id) {
            object(id)
                .label("Object " + std::to_string(id))
                .level(1)
                .at(200 * (id % 10), 150 * (id / 10))
                .size(20)
                .text("The text of object " + std::to_string(id) + ", long enough to make the outline large.")
                .add_to(prog().doc);
            if (id > 10) put_link(uint16_t(id - 1), id);
        }
        QCoreApplication::processEvents();
        ASSERT_TRUE(file_document_changed(prog()));
    }
    void backup_copies(const std::vector<int32_t>& setting) { file_set_setting_list(prog(), "Backup", setting); }

    std::string title() { return from_qstring(window_->windowTitle()); }

    TextWindow* text_window = nullptr;
    RichWindow* rich_window = nullptr;
    std::unique_ptr<PdfPrinter> pdf;
    std::string source;  // a writer's input file, when it reads one
};

// ---- the writers

const Writer document_save{
    "DocumentSave", Copy::after, Follows::document,
    {Fault::none, Fault::short_write, Fault::full_disk, Fault::read_only, Fault::folder_gone, Fault::refused_copy,
     Fault::read_only_copy, Fault::killed},
    [](Writers& t) {
        t.open_document(t.work("plan.vrn"), t.small_document());
        t.grow_document();
        t.backup_copies({4, 0, 1});
        put_bytes(t.work("plan.bk2"), "an earlier copy\r\n");
        return Files{t.work("plan.vrn"), t.work("plan.bk2")};
    },
    [](Writers& t) { t.send(mid_save); },
};

const Writer document_save_as{
    "DocumentSaveAs", Copy::after, Follows::document,
    {Fault::none, Fault::short_write, Fault::full_disk, Fault::read_only, Fault::folder_gone, Fault::refused_copy,
     Fault::read_only_copy, Fault::killed, Fault::backup_setting},
    [](Writers& t) {
        t.open_document(t.work("plan.vrn"), t.small_document());
        t.grow_document();
        t.backup_copies({4, 0, 1});
        put_bytes(t.work("copy.vrn"), t.small_document());
        put_bytes(t.work("copy.bk2"), "an earlier copy\r\n");
        return Files{t.work("copy.vrn"), t.work("copy.bk2")};
    },
    [](Writers& t) {
        t.choosers_->files = {t.work("copy.vrn")};
        // Yes to replacing the earlier file.
        t.boxes().answers = {msg_answer_yes};
        t.send(mid_save_as);
    },
};

const Writer timed_backup{
    "TimedBakCopy", Copy::itself, Follows::nothing,
    {Fault::none, Fault::short_write, Fault::full_disk, Fault::read_only, Fault::refused_copy, Fault::killed},
    [](Writers& t) {
        t.open_document(t.work("plan.vrn"), t.small_document());
        t.grow_document();
        t.send(mid_save);
        put_bytes(t.work("plan.bak"), "an earlier copy\r\n");
        return Files{t.work("plan.bak"), ""};
    },
    [](Writers& t) { doc_backup_tick(t.prog()); },
};

// The original of a file read only in part is kept under a name of its own,
// which is never refused: whatever stands there, the copy takes the next
// number (KeptOriginal below).
const Writer cut_document{
    "DocumentReadInPartSavedAnyway", Copy::before, Follows::document,
    {Fault::none, Fault::short_write, Fault::full_disk, Fault::read_only, Fault::killed},
    [](Writers& t) {
        const std::string name = t.work("cut.vrn");
        put_bytes(name, t.small_document() + "\r\nnot a fact\r\np_(7,3)\r\nj_(9,\"Lost\",1,0,0,0,0,161,15,1,0,0,\"\")\r\n");
        file_clear_document_changed(t.prog());
        EXPECT_EQ(file_open_document(t.prog(), name), OpenResult::opened);
        EXPECT_EQ(t.current(), name);
        t.grow_document();
        t.boxes().shown.clear();
        return Files{name, t.work("cut.vrn.kept")};
    },
    [](Writers& t) {
        // Yes to "... was not read completely. Save it anyway?"
        t.boxes().answers = {msg_answer_yes};
        t.send(mid_save);
    },
};

const Writer outline_export{
    "OutlineExport", Copy::before, Follows::nothing,
    {Fault::none, Fault::short_write, Fault::full_disk, Fault::read_only, Fault::folder_gone, Fault::refused_copy,
     Fault::killed},
    [](Writers& t) {
        t.open_document(t.work("plan.vrn"), t.small_document());
        t.grow_document();
        // The outline starts at the first of the chain.
        doc_set_param(t.prog(), param_seq_start_object, 10);
        put_bytes(t.work("plan.txt"), "an earlier outline\r\n");
        return Files{t.work("plan.txt"), t.work("plan.BAK")};
    },
    [](Writers& t) {
        t.choosers_->files = {t.work("plan.txt")};
        t.boxes().answers = {msg_answer_yes};
        t.send(mid_save_as);
    },
};

const Writer text_window{
    "TextWindowSave", Copy::before, Follows::window,
    {Fault::none, Fault::short_write, Fault::full_disk, Fault::read_only, Fault::folder_gone, Fault::refused_copy,
     Fault::killed},
    [](Writers& t) {
        const std::string name = t.work("notes.txt");
        put_bytes(name, "an earlier note\r\n");
        t.prog().services.text_file_windows->tw_open(0, name, tw_kind_text_file);
        t.text_window = tw_window_of(t.prog().registry.tw_inst.last()->window);
        EXPECT_TRUE(t.text_window->editor().paste_at(0, large_text("a new line of the note")));
        return Files{name, t.work("notes.BAK")};
    },
    [](Writers& t) { t.text_window->deliver(Event::menu(mid_save)); },
};

const Writer rich_window{
    "RichTextWindowSave", Copy::before, Follows::window,
    {Fault::none, Fault::short_write, Fault::full_disk, Fault::read_only, Fault::folder_gone, Fault::refused_copy,
     Fault::killed},
    [](Writers& t) {
        const std::string name = t.work("notes.rtf");
        put_bytes(name, "{\\rtf1\\ansi an earlier note\\par}\r\n");
        t.prog().services.text_file_windows->rich_open(0, name, 0);
        t.rich_window = rich_window_of(t.prog().registry.tw_inst.last()->window);
        QTextCursor c = t.rich_window->control().textCursor();
        c.insertText(to_qstring(large_text("a new line of the rich note")));
        return Files{name, t.work("notes.BAK")};
    },
    [](Writers& t) { t.rich_window->deliver(Event::menu(mid_save)); },
};

const Writer object_text_file{
    "ObjectTextMovedToItsFile", Copy::before, Follows::nothing,
    {Fault::none, Fault::short_write, Fault::full_disk, Fault::read_only, Fault::folder_gone, Fault::refused_copy,
     Fault::killed},
    [](Writers& t) {
        put_bytes(t.work("moved.txt"), "an earlier text\r\n");
        return Files{t.work("moved.txt"), t.work("moved.BAK")};
    },
    [](Writers& t) {
        obj_convert_text(t.prog(), action_open_hypertext, action_open_textfile, large_text("the object's text"),
                         t.work("moved.txt"));
    },
};

const Writer custom_dictionary{
    "CustomDictionaryLearnsAWord", Copy::before, Follows::nothing,
    {Fault::none, Fault::short_write, Fault::full_disk, Fault::read_only, Fault::folder_gone, Fault::refused_copy,
     Fault::killed},
    [](Writers& t) {
        put_bytes(t.work("custom.dic"), "alpha\r\nbeta\r\n");
        return Files{t.work("custom.dic"), t.work("custom.BAK")};
    },
    [](Writers& t) { spell_learn_word(t.work("custom.dic"), std::string(3 * room, 'w')); },
};

const Writer message_history{
    "MessageHistory", Copy::before, Follows::nothing,
    {Fault::none, Fault::short_write, Fault::full_disk, Fault::read_only, Fault::refused_copy, Fault::killed},
    [](Writers& t) {
        put_bytes(t.path("message.txt"), "an earlier history\r\n");
        t.prog().status.log = large_text("a message of the ticker");
        return Files{t.path("message.txt"), t.path("message.BAK")};
    },
    [](Writers& t) { status_window(t.prog())->deliver(Event::menu(mid_status_history)); },
};

const Writer settings{
    "Settings", Copy::none, Follows::nothing,
    {Fault::none, Fault::short_write, Fault::full_disk, Fault::read_only, Fault::killed},
    [](Writers& t) {
        file_save_settings(t.prog(), 1);
        file_set_setting_string(t.prog(), "Notes", std::string(3 * room, 'n'));
        return Files{file_settings_path(t.prog()), ""};
    },
    [](Writers& t) { file_save_settings(t.prog(), 1); },
};

void many_marks(Writers& t) {
    t.prog().checklists->curr_file = "many.l";
    std::vector<int32_t> rows;
    for (int32_t r = 1000; r < 4000; ++r) rows.push_back(r);
    clist_store_marks(t.prog(), rows);
}

const Writer check_marks{
    "ChecklistMarks", Copy::none, Follows::nothing,
    {Fault::none, Fault::short_write, Fault::full_disk, Fault::read_only, Fault::killed},
    [](Writers& t) {
        put_bytes(clist_marks_path(t.prog()), "checks_(\"old.l\",1,[0])\r\n");
        clist_load_marks(t.prog());
        many_marks(t);
        return Files{clist_marks_path(t.prog()), ""};
    },
    [](Writers& t) { clist_save_marks(t.prog()); },
};

const Writer check_marks_read_in_part{
    "ChecklistMarksReadInPartSavedAnyway", Copy::before, Follows::nothing,
    {Fault::none, Fault::short_write, Fault::killed},
    [](Writers& t) {
        put_bytes(clist_marks_path(t.prog()), "checks_(\"a.l\",1,[3])\nchecks_(\"b.l\",1,[x])\n");
        clist_load_marks(t.prog());
        many_marks(t);
        t.boxes().shown.clear();
        return Files{clist_marks_path(t.prog()), file_kept_name(clist_marks_path(t.prog()))};
    },
    [](Writers& t) {
        // Yes to "... was not read completely. Save it anyway?"
        t.boxes().answers = {msg_answer_yes};
        clist_save_marks(t.prog());
    },
};

const Writer report{
    "Report", Copy::none, Follows::nothing,
    {Fault::none, Fault::short_write, Fault::full_disk, Fault::read_only, Fault::folder_gone, Fault::killed},
    [](Writers& t) {
        put_bytes(t.work("report.txt"), "an earlier report\r\n");
        return Files{t.work("report.txt"), ""};
    },
    [](Writers& t) {
        if (!file_open_output(t.prog(), t.work("report.txt"))) return;
        file_write_output(t.prog(), large_text("a line of the report"));
        file_close_output(t.prog());
    },
};

const Writer pdf_print{
    "PrintToPdf", Copy::none, Follows::nothing,
    {Fault::none, Fault::short_write, Fault::full_disk, Fault::read_only, Fault::folder_gone, Fault::killed},
    [](Writers& t) {
        t.open_document(t.work("plan.vrn"), t.small_document());
        t.grow_document();
        put_bytes(t.work("plan.pdf"), "%PDF-1.4 an earlier whole PDF\n%%EOF\n");
        t.pdf = std::make_unique<PdfPrinter>();
        t.prog().services.print_device = &t.pdf->device;
        t.pdf->device.set_file_name(t.work("plan.pdf"));
        t.view();
        app_send_menu_command(t.prog(), mid_print);
        EXPECT_TRUE(t.print_dialog());
        return Files{t.work("plan.pdf"), ""};
    },
    [](Writers& t) {
        if (Dialog* d = t.print_dialog()) click(*d, print_print_button);
    },
};

Dialog* finder(Writers& t) {
    const std::vector<QWidget*> open = dlgs_find_modeless(t.prog(), dlg_find_objects);
    return open.empty() ? nullptr : Dialog::of(open.front());
}

const Writer find_contents{
    "FindObjectsContents", Copy::none, Follows::nothing,
    {Fault::none, Fault::short_write, Fault::full_disk, Fault::read_only, Fault::killed},
    [](Writers& t) {
        t.open_document(t.work("plan.vrn"), t.small_document());
        t.grow_document();
        t.send(mid_save);
        put_bytes(t.work("plan.txt"), "earlier contents\r\n");
        t.send(mid_find_objects);
        if (Dialog* d = finder(t)) erase_all(*d, findobj_ctl_search);
        EXPECT_TRUE(finder(t));
        return Files{t.work("plan.txt"), ""};
    },
    [](Writers& t) {
        t.boxes().answers = {msg_answer_yes};
        if (Dialog* d = finder(t)) click(*d, findobj_ctl_contents);
    },
};

const Writer scramble{
    "EncryptDecrypt", Copy::before, Follows::nothing,
    {Fault::none, Fault::short_write, Fault::full_disk, Fault::read_only, Fault::folder_gone, Fault::refused_copy,
     Fault::killed},
    [](Writers& t) {
        t.source = t.path("plain.vrn");
        put_bytes(t.source, large_text("a line to scramble"));
        put_bytes(t.work("secret.vrn"), "an earlier secret\r\n");
        return Files{t.work("secret.vrn"), t.work("secret.BAK")};
    },
    [](Writers& t) { file_scramble(t.source, t.work("secret.vrn"), 12345); },
};

const Writer pasted_picture{
    "PastedPictureFile", Copy::none, Follows::nothing,
    {Fault::none, Fault::short_write, Fault::full_disk, Fault::folder_gone, Fault::killed},
    [](Writers& t) {
        QImage picture(120, 120, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QApplication::clipboard()->setImage(picture);
        return Files{t.work("pic01.bmp"), ""};
    },
    [](Writers& t) { doc_save_clipboard_picture(".bmp", t.work("pic01.bmp")); },
};

const Writer* const writers[] = {
    &document_save,  &document_save_as, &timed_backup,     &cut_document, &outline_export,
    &text_window,    &rich_window,      &object_text_file, &custom_dictionary, &message_history,
    &settings,       &check_marks,      &check_marks_read_in_part, &report, &pdf_print,
    &find_contents,  &scramble,         &pasted_picture,
};

class WriterFaults : public Writers, public ::testing::WithParamInterface<Row> {};

std::vector<Row> rows() {
    std::vector<Row> out;
    for (const Writer* w : writers)
        for (Fault f : w->faults) out.push_back({w, f});
    return out;
}

// Keeps every window from painting.
class NoPainting : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        const QEvent::Type t = e->type();
        return t == QEvent::Paint || t == QEvent::UpdateRequest || t == QEvent::UpdateLater || t == QEvent::Expose;
    }
};

// Runs write in a child process that the system ends as soon as it writes
// beyond the room into any file (SIGXFSZ): a write killed midway. True when
// the child ended so.
bool killed_midway(const std::function<void()>& write) {
    const pid_t child = ::fork();
    if (child == 0) {
        // The child has none of the threads of its parent, over which Qt
        // spreads the painting of a window: a paint would wait for them for
        // ever. Nothing is painted in the child.
        qApp->installEventFilter(new NoPainting);
        struct rlimit none {0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        std::signal(SIGXFSZ, SIG_DFL);
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = rlim_t(room);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        write();
        ::_exit(0);
    }
    int status = 0;
    for (int waited = 0; waited < 60000; waited += 10) {
        if (::waitpid(child, &status, WNOHANG) == child) return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
        ::usleep(10000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return false;
}

// The names in a folder.
std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> out;
    for (const QString& n : QDir(to_qstring(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                              QDir::NoDotAndDotDot))
        out.insert(from_qstring(n));
    return out;
}

std::string folder_of(const std::string& file) { return from_qstring(QFileInfo(to_qstring(file)).absolutePath()); }
std::string name_of(const std::string& file) { return from_qstring(QFileInfo(to_qstring(file)).fileName()); }

TEST_P(WriterFaults, TheEarlierFileStaysWholeTheUserIsToldAndTheProgramSaysWhatIsOnTheDisk) {
    const Writer& w = *GetParam().writer;
    const Fault fault = GetParam().fault;
    if (fault == Fault::full_disk && !full_disk_unavailable().empty())
        GTEST_SKIP() << "a full disk is a small tmpfs, and this process may not mount one: "
                     << full_disk_unavailable();
    const Files files = w.prepare(*this);
    ASSERT_FALSE(HasFailure()) << "the writer could not be prepared";
    const std::string& target = files.target;
    const std::string& copy = files.copy;
    // Where the writer's copy is refused: a named pipe at the copy's name
    // (the writer's own name when it writes nothing but a copy).
    const std::string refused = w.copy == Copy::itself ? target : copy;
    ASSERT_TRUE(fault != Fault::refused_copy || !refused.empty());
    const std::string earlier = bytes_of(target);
    if (QFileInfo::exists(to_qstring(target))) ASSERT_LT(earlier.size(), size_t(room / 2)) << "the earlier file is too large";
    const std::string before_name = current();

    // The fault.
    std::unique_ptr<FullDisk> disk;
    if (fault == Fault::full_disk) {
        disk = std::make_unique<FullDisk>(to_qstring(folder_of(target)), room);
        ASSERT_TRUE(disk->ok());
    }
    if (fault == Fault::read_only) ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    if (fault == Fault::refused_copy) {
        ::unlink(refused.c_str());
        ASSERT_EQ(::mkfifo(refused.c_str(), 0644), 0);
    }
    if (fault == Fault::read_only_copy) ASSERT_EQ(::chmod(copy.c_str(), 0444), 0);
    if (fault == Fault::backup_setting) backup_copies({4, 0, 1, 0});
    if (fault == Fault::folder_gone) ASSERT_TRUE(QDir(to_qstring(folder_of(target))).removeRecursively());
    const std::optional<EntryState> target_before = entry_state(target);
    const std::optional<EntryState> copy_before = copy.empty() ? std::nullopt : entry_state(copy);
    const std::set<std::string> names_before = names_in(folder_of(target));
    boxes().shown.clear();

    // The write.
    if (fault == Fault::killed) {
        EXPECT_TRUE(killed_midway([&] { w.write(*this); })) << "the write was not killed midway";
    } else if (fault == Fault::short_write) {
        FileSizeLimit limit(rlim_t{room});
        ASSERT_TRUE(limit.ok());
        w.write(*this);
    } else {
        w.write(*this);
    }
    QCoreApplication::processEvents();

    // What the write did to the file, and to its copy.
    const bool copy_refused = fault == Fault::refused_copy || fault == Fault::read_only_copy;
    const bool written = fault == Fault::none || fault == Fault::backup_setting ||
                         (copy_refused && w.copy == Copy::after);
    const std::optional<EntryState> target_after = entry_state(target);
    if (written) {
        ASSERT_TRUE(target_after && target_after->contents) << "the file was not written";
        EXPECT_NE(*target_after->contents, earlier) << "the file was not written";
    } else {
        EXPECT_TRUE(target_after == target_before)
            << "the earlier file changed: " << described(target_before) << " became " << described(target_after);
    }
    if (copy_refused || fault == Fault::backup_setting) {
        const std::optional<EntryState> copy_after = entry_state(copy);
        EXPECT_TRUE(copy_after == copy_before)
            << "the earlier copy changed: " << described(copy_before) << " became " << described(copy_after);
    } else if (w.copy == Copy::before && fault == Fault::none) {
        EXPECT_EQ(bytes_of(copy), earlier) << "the copy does not hold the earlier file";
    } else if (w.copy == Copy::before && QFileInfo::exists(to_qstring(copy))) {
        EXPECT_EQ(bytes_of(copy), earlier) << "the copy does not hold the earlier file";
    }

    // Nothing beside: no temporary file, no part of one; only the file and
    // its copy may be new.
    if (fault != Fault::folder_gone) {
        std::set<std::string> allowed = names_before;
        allowed.insert(name_of(target));
        if (!copy.empty()) allowed.insert(name_of(copy));
        for (const std::string& n : names_in(folder_of(target)))
            EXPECT_TRUE(allowed.count(n)) << n << " stands beside the file";
    } else {
        EXPECT_FALSE(QFileInfo::exists(to_qstring(folder_of(target)))) << "the missing folder was made";
    }
    if (fault == Fault::killed) return;  // the program that wrote is gone

    // The user is told which file was not written, and why.
    const auto told = [&](const std::string& what, const std::string& why) {
        for (const MsgBox& b : boxes().shown)
            if (b.icon == MsgIcon::stop && b.text.find(what) != std::string::npos &&
                b.text.find(why) != std::string::npos)
                return true;
        return false;
    };
    std::string boxes_shown;
    for (const std::string& t : boxes().texts()) boxes_shown += "\n  " + t;
    const std::string why = fault == Fault::full_disk ? "ErrNo=7112" : "";
    if (copy_refused && w.copy == Copy::before) {
        EXPECT_TRUE(told("File " + target + " was not saved: its backup copy " + copy + " could not be made ErrNo=7005",
                         ""))
            << "not told that " << target << " was not saved:" << boxes_shown;
    } else if (copy_refused) {
        EXPECT_TRUE(told(refused, "ErrNo=7005")) << "not told that " << refused << " was not written:" << boxes_shown;
    } else if (!written) {
        EXPECT_TRUE(told(target, why)) << "not told that " << target << " was not written:" << boxes_shown;
    } else {
        EXPECT_FALSE(told("", "")) << "told of a failure:" << boxes_shown;
    }

    // The program says what is on the disk.
    if (w.follows == Follows::document) {
        const bool document_written = written;
        const std::string now = document_written ? target : before_name;
        EXPECT_EQ(current(), now) << "the current name";
        EXPECT_NE(title().find(now), std::string::npos) << "the caption " << title();
        const std::vector<OpenedRec> opened = file_each_opened(prog());
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.front().name, now) << "the first of the recent files";
        EXPECT_EQ(file_document_changed(prog()), !document_written) << "the changed flag";
    }
    if (w.follows == Follows::window) {
        const bool modified =
            text_window ? text_window->editor().is_modified() : rich_window->control().document()->isModified();
        const std::string shown_title = text_window ? text_window->title() : rich_window->title();
        EXPECT_EQ(modified, !written) << "the window's changed state";
        EXPECT_EQ(shown_title, target);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, WriterFaults, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.writer->id) + "_" + fault_name(info.param.fault);
                         });

// ---- a document read only in part and saved anyway, then a file of its stem
//
// The document's original bytes are kept under a name of its own, which no
// other writer writes: the ".BAK" copies that the text window, the rich
// text window, the outline export and an object's text file keep of t.txt
// and t.rtf (t.BAK, as ever) never take its place, and the save itself takes
// the place of no t.BAK the user had. That t.BAK is then replaced by the
// writer's own copy of the earlier t.txt or t.rtf, as every such writer
// replaces the copy of its stem.

struct SameStemWriter {
    const char* id;
    const char* file;  // the file of the stem it writes, in the work folder
    void (*write)(Writers&);
};

void export_as(Writers& t, const std::string& name) {
    t.choosers_->files = {name};
    // Yes to replacing the earlier file.
    t.boxes().answers = {msg_answer_yes};
    t.send(mid_save_as);
}

const SameStemWriter same_stem_writers[] = {
    {"TextWindow", "t.txt",
     [](Writers& t) {
         t.prog().services.text_file_windows->tw_open(0, t.work("t.txt"), tw_kind_text_file);
         TextWindow* w = tw_window_of(t.prog().registry.tw_inst.last()->window);
         ASSERT_TRUE(w);
         EXPECT_TRUE(w->editor().paste_at(0, "a new line of the note\n"));
         w->deliver(Event::menu(mid_save));
     }},
    {"RichTextWindow", "t.rtf",
     [](Writers& t) {
         t.prog().services.text_file_windows->rich_open(0, t.work("t.rtf"), 0);
         RichWindow* w = rich_window_of(t.prog().registry.tw_inst.last()->window);
         ASSERT_TRUE(w);
         QTextCursor c = w->control().textCursor();
         c.insertText("a new line of the rich note");
         w->deliver(Event::menu(mid_save));
     }},
    {"OutlineExportAsText", "t.txt", [](Writers& t) { export_as(t, t.work("t.txt")); }},
    // The rich text export fills a rich text window on the file, which the
    // user then saves.
    {"OutlineExportAsRichText", "t.rtf",
     [](Writers& t) {
         export_as(t, t.work("t.rtf"));
         ASSERT_FALSE(t.prog().registry.tw_inst.empty());
         RichWindow* w = rich_window_of(t.prog().registry.tw_inst.last()->window);
         ASSERT_TRUE(w);
         w->deliver(Event::menu(mid_save));
     }},
    {"ObjectTextMovedToItsFile", "t.txt",
     [](Writers& t) {
         obj_convert_text(t.prog(), action_open_hypertext, action_open_textfile, "the object's text",
                          t.work("t.txt"));
     }},
};

class KeptOriginal : public Writers, public ::testing::WithParamInterface<SameStemWriter> {
protected:
    // The names of the files in the work folder that hold bytes.
    std::vector<std::string> holding(const std::string& bytes) {
        std::vector<std::string> out;
        for (const std::string& n : names_in(work("")))
            if (file_contents(work(n)) == bytes) out.push_back(n);
        return out;
    }
};

TEST_P(KeptOriginal, SomeFileHoldsTheCutOriginalAfterEveryWriterOfItsStemAndTheUsersBakStaysWhole) {
    const SameStemWriter& w = GetParam();
    const std::string cut =
        small_document() + "\r\nnot a fact\r\np_(7,3)\r\nj_(9,\"Lost\",1,0,0,0,0,161,15,1,0,0,\"\")\r\n";
    const std::string users_bak = "the user's own copy\r\n";
    put_bytes(work("t.vrn"), cut);
    put_bytes(work("t.txt"), "an earlier note\r\n");
    put_bytes(work("t.rtf"), "{\\rtf1\\ansi an earlier note\\par}\r\n");
    put_bytes(work("t.BAK"), users_bak);
    file_clear_document_changed(prog());
    ASSERT_EQ(file_open_document(prog(), work("t.vrn")), OpenResult::opened);
    grow_document();
    // The outline starts at the first of the chain.
    doc_set_param(prog(), param_seq_start_object, 10);

    // Saved anyway: the question says where the original goes.
    boxes().shown.clear();
    boxes().answers = {msg_answer_yes};
    send(mid_save);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"File " + work("t.vrn") +
                                                        " was not read completely. Save it anyway? Its present "
                                                        "contents are then kept as " +
                                                        work("t.vrn.kept") + "."});
    EXPECT_FALSE(file_document_changed(prog())) << "the document was not saved";
    EXPECT_EQ(holding(cut), std::vector<std::string>{"t.vrn.kept"});
    EXPECT_EQ(bytes_of(work("t.BAK")), users_bak) << "the save took the place of the user's t.BAK";

    const std::string earlier = bytes_of(work(w.file));
    boxes().shown.clear();
    w.write(*this);
    QCoreApplication::processEvents();
    EXPECT_NE(bytes_of(work(w.file)), earlier) << w.file << " was not written";
    EXPECT_EQ(holding(cut), std::vector<std::string>{"t.vrn.kept"}) << "no file holds the cut original";
    EXPECT_EQ(bytes_of(work("t.BAK")), earlier) << "the writer's own copy";
    for (const MsgBox& b : boxes().shown) EXPECT_NE(b.icon, MsgIcon::stop) << b.text;
}

INSTANTIATE_TEST_SUITE_P(EveryWriterOfTheStem, KeptOriginal, ::testing::ValuesIn(same_stem_writers),
                         [](const ::testing::TestParamInfo<SameStemWriter>& info) { return info.param.id; });

// ---- the data files of the program, refused unread
//
// Every file of its own data that the program both reads and writes, larger
// than its kind's limit or damaged, is read (and refused), then every
// command that writes it is given something to write, and then the program
// exits. The file is byte for byte as it was, and no copy of it stands
// beside it, unless the question "... was not read completely. Save it
// anyway?" was asked and answered Yes: then its contents stand beside it
// under its kept name. Not among them: the message history (written from
// the run's messages, never read back), the insert items, the questions,
// the aids' lists, the help and the error texts (read, never written by
// the program), the checklists' own lines (written only when missing) and
// the user's icons (a new icon takes a free number).

enum class Refusal { larger_than_its_limit, damaged };

struct DataFile {
    const char* id;
    std::string (*path)(Writers&);
    uint64_t limit;
    const char* line;     // a line of a sound file, repeated beyond the limit
    const char* damaged;  // a damaged file; null where only the size is refused (plain text)
    bool asks;            // its writes ask first; else the run never writes it
    // What the reading needs beside the file, before it is made.
    void (*prepare)(Writers&);
    // Reads the file, then runs every command that writes it.
    void (*read_and_write)(Writers&);
};

struct DataRow {
    const DataFile* file;
    Refusal refusal;
    int answer;  // to every question
};

Dialog* modeless(Writers& t, int32_t dlg) {
    const std::vector<QWidget*> open = app_find_modeless_dialogs(t.prog(), dlg);
    return open.empty() ? nullptr : Dialog::of(open.front());
}

void open_checklists(Writers& t) { t.send(mid_checklists); }

// The small dictionaries of the word tests in the program folder.
void spelling_files(Writers& t) {
    put_bytes(t.path("spell.txt"), std::string(fixture_words));
    put_bytes(t.path("root.kba"), std::string(fixture_rules) + "msg_(2,\"End\")\r\n");
    put_bytes(t.path("comwords.txt"), "bathe\nof\n");
    t.prog().services.spelling->spell_dictionary(spell_unload);
}

// An object's text window on the text, focused, with Spell Check open and
// started on it.
Dialog* spell_check_on(Writers& t, const std::string& text) {
    object(1).label("Note").level(1).at(10, 5).size(15).text(text).add_to(t.prog().doc);
    t.prog().services.text_file_windows->tw_open(1, "", tw_kind_object_text);
    TextWindow* w = tw_window_of(t.prog().registry.tw_inst.last()->window);
    if (!w) return nullptr;
    w->deliver(Event::of(e_getfocus));
    w->editor().go_to(1);
    t.send(mid_spell_check);
    Dialog* d = modeless(t, dlg_spell_check);
    if (d) click(*d, spell_start);
    return d;
}

const DataFile settings_file{
    "Settings", [](Writers& t) { return file_settings_path(t.prog()); }, data_limit_settings,
    "i1_(\"Notes\",\"a setting of the user's\")\r\n", "i1_(\"Notes\",\"a setting\")\r\nnot a fact\r\n", true,
    [](Writers&) {},
    [](Writers& t) {
        file_load_settings(t.prog());
        // A setting changed, as Option > Files does; Exit writes the settings.
        file_set_setting_list(t.prog(), "Backup", {4, 1, 1});
    },
};

const DataFile check_marks_file{
    "CheckMarks", [](Writers& t) { return clist_marks_path(t.prog()); }, data_limit_check_marks,
    "checks_(\"report.l\",12345,[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24])\r\n",
    "checks_(\"a.l\",1,[3])\r\nchecks_(\"b.l\",1,[x])\r\n", true,
    [](Writers& t) { t.prog().shipped_dir = VORNPAD_DATA_DIR; },
    [](Writers& t) {
        open_checklists(t);  // reads the marks
        Dialog* d = modeless(t, dlg_checklist);
        ASSERT_TRUE(d);
        choose_text(*d, clist_descriptions, "Writing a Report");
        tick(*d, 1);
        click(*d, clist_clear_all);
        tick(*d, 2);
        click(*d, 2);  // Close
        open_checklists(t);
        d = modeless(t, dlg_checklist);
        ASSERT_TRUE(d);
        tick(*d, 3);
        add_a_checklist_in_the_editor(*d);  // Advance stores the marks first
        // Opened again after the editor, on the same checklist: its line
        // ticked last is on the screen when Exit comes.
        open_checklists(t);
        d = modeless(t, dlg_checklist);
        ASSERT_TRUE(d);
        choose_text(*d, clist_descriptions, "Writing a Report");
        tick(*d, 4);
    },
};

// The index of the checklists of the kind chosen, edited in the Checklist
// Editor.
void edit_the_index(Writers& t) {
    open_checklists(t);  // reads the index
    Dialog* d = modeless(t, dlg_checklist);
    ASSERT_TRUE(d);
    add_a_checklist_in_the_editor(*d);
}

const DataFile checklist_index{
    "ChecklistIndex", [](Writers& t) { return t.path("clist.kba"); }, data_limit_knowledge,
    "index_(\"alpha.l\",\"Alpha\",1,0)\r\n", "index_(\"alpha.l\",\"Alpha\",1,0)\r\nchecks_(\"a.l\",1,[0])\r\n", true,
    [](Writers&) {}, edit_the_index,
};

const DataFile user_checklist_index{
    "UserChecklistIndex", [](Writers& t) { return t.path("userlist.kba"); }, data_limit_knowledge,
    "index_(\"alpha.l\",\"Alpha\",1,0)\r\n", "index_(\"alpha.l\",\"Alpha\",1,0)\r\nchecks_(\"a.l\",1,[0])\r\n", true,
    [](Writers& t) { doc_set_param(t.prog(), param_checklist_kind, 1); }, edit_the_index,
};

const DataFile custom_dictionary_file{
    "CustomDictionary", [](Writers& t) { return spell_custom_dictionary_path(t.prog()); }, data_limit_custom_words,
    "aword\r\n", nullptr, false, spelling_files,
    [](Writers& t) {
        Dialog* d = spell_check_on(t, "zzzq abandon zzzx");
        ASSERT_TRUE(d);
        EXPECT_EQ(d->text(spell_word), "zzzq");
        click(*d, spell_allow_learn);
        EXPECT_EQ(d->text(spell_word), "zzzx");
        erase_all(*d, spell_correction);
        type(*d, spell_correction, "abase");
        click(*d, spell_change_learn);
    },
};

const DataFile spelling_index{
    "SpellingIndex", [](Writers& t) { return t.path("spell.kba"); }, data_limit_spell_index,
    "i_(\"ab\",0,13)\r\n", "i_(\"ab\",0,4)\r\nx_(1)\r\n", true, spelling_files,
    [](Writers& t) {
        t.send(mid_spell_check);  // loads the dictionaries: the index is read, built and saved
        Dialog* d = modeless(t, dlg_spell_check);
        ASSERT_TRUE(d);
        click(*d, spell_uk);  // loads them again
        click(*d, 2);
        // The first start's steps build the index again.
        file_first_run_setup(t.prog());
    },
};

// The first start (no settings file yet) finds the index there: its steps,
// then the first word check.
const DataFile spelling_index_at_first_start{
    "SpellingIndexAtFirstStart", [](Writers& t) { return t.path("spell.kba"); }, data_limit_spell_index,
    "i_(\"ab\",0,13)\r\n", "i_(\"ab\",0,4)\r\nx_(1)\r\n", true, spelling_files,
    [](Writers& t) {
        ASSERT_TRUE(QFile::remove(to_qstring(file_settings_path(t.prog()))));
        file_first_run_setup(t.prog());
        t.prog().services.spelling->spell_check_word("abandon");
    },
};

const DataFile* const data_files[] = {&settings_file,        &check_marks_file,       &checklist_index,
                                      &user_checklist_index, &custom_dictionary_file, &spelling_index,
                                      &spelling_index_at_first_start};

std::vector<DataRow> data_rows() {
    std::vector<DataRow> out;
    for (const DataFile* f : data_files)
        for (Refusal r : {Refusal::larger_than_its_limit, Refusal::damaged}) {
            if (r == Refusal::damaged && !f->damaged) continue;
            out.push_back({f, r, msg_answer_no});
            if (f->asks) out.push_back({f, r, msg_answer_yes});
        }
    return out;
}

class RefusedDataFile : public Writers, public ::testing::WithParamInterface<DataRow> {};

TEST_P(RefusedDataFile, IsNeverWrittenOverByTheProgramsOwnSavingUnlessTheUserSaysYes) {
    const DataFile& f = *GetParam().file;
    const bool yes = GetParam().answer == msg_answer_yes;
    f.prepare(*this);
    const std::string file = f.path(*this);
    std::string bytes;
    if (GetParam().refusal == Refusal::damaged) {
        bytes = f.damaged;
    } else {
        const std::string line = f.line;
        bytes.reserve(f.limit + line.size());
        while (bytes.size() <= f.limit) bytes += line;
    }
    put_bytes(file, bytes);
    const std::set<std::string> names_before = names_in(folder_of(file));
    boxes().shown.clear();
    boxes().answers = std::deque<int>(64, GetParam().answer);

    f.read_and_write(*this);
    QCoreApplication::processEvents();
    // The document and the edited windows are let go.
    file_clear_document_changed(prog());
    app_send_menu_command(prog(), mid_exit);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window_->is_destroyed()) << "the program did not exit";

    const std::string question = "File " + file + " was not read completely. Save it anyway? Its present contents "
                                 "are then kept as " + file_kept_name(file) + ".";
    const std::vector<std::string> texts = boxes().texts();
    const auto asked = size_t(std::count(texts.begin(), texts.end(), question));
    EXPECT_EQ(asked, f.asks ? 1u : 0u) << "the question " << question;
    const bool replaced = yes && f.asks;
    if (replaced) {
        EXPECT_TRUE(file_contents(file_kept_name(file)) == bytes) << "the file's contents were not kept";
        EXPECT_FALSE(file_contents(file) == bytes) << "the file was not written after Yes";
    } else {
        EXPECT_TRUE(file_contents(file) == bytes) << file << " was written over, now "
                                                  << file_contents(file).value_or("<missing>").size() << " bytes";
    }
    // No copy of it beside it but the one that Yes kept.
    for (const std::string& n : names_in(folder_of(file))) {
        if (names_before.count(n)) continue;
        const bool of_the_file = n.starts_with(name_of(file) + ".") || n == name_of(file_bak_name(file));
        EXPECT_TRUE(!of_the_file || (replaced && n == name_of(file_kept_name(file)))) << n << " stands beside it";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDataFile, RefusedDataFile, ::testing::ValuesIn(data_rows()),
                         [](const ::testing::TestParamInfo<DataRow>& info) {
                             return std::string(info.param.file->id) +
                                    (info.param.refusal == Refusal::damaged ? "_Damaged" : "_LargerThanItsLimit") +
                                    (info.param.answer == msg_answer_yes ? "_Yes" : "_No");
                         });

// ---- the data files of the program, a byte within their limits
//
// Every file of its own data that the program both reads and writes, sound
// and one byte smaller than its kind's limit, is read, then every command
// that writes it is given something to add, and then the program exits. The
// next start reads the file, and what it holds is what the run wrote last:
// where the file would have outgrown its limit, the check marks leave out
// those stored longest ago, the settings those the run did not set (the
// largest first), and the checklist indexes and the custom dictionary keep
// the earlier file; each says so. A sound spelling index is read, never
// built anew, at the first start as at any other.

struct GrowingFile {
    const DataFile* file;
    // A line of a sound file with its own number, longer by pad characters.
    std::string (*line)(int number, size_t pad);
    // The start of what the run says when the file would outgrow its limit
    // (the file named in it); null where the file cannot outgrow it.
    std::string (*said)(const std::string& file);
    // The next start's read of the file, after the run: it is read whole,
    // and holds what the run wrote last.
    void (*read_again)(Writers&, const std::string& file);
    // The commands that add to the file beside those that write it when it
    // was refused (null: none).
    void (*add_more)(Writers&) = nullptr;
};

// The Dictionary Editor's window on the custom dictionary: a word typed at
// its end, then Save.
void edit_the_dictionary(Writers& t) {
    t.send(mid_dictionary_editor);
    ASSERT_FALSE(t.prog().registry.tw_inst.empty());
    TextWindow* w = tw_window_of(t.prog().registry.tw_inst.last()->window);
    ASSERT_TRUE(w);
    w->editor().caret_to_end();
    EXPECT_TRUE(w->editor().paste_at(w->editor().selection().first, "\ntyped"));
    const size_t before = t.boxes().shown.size();
    w->deliver(Event::menu(mid_save));
    // Refused at a byte within the limit: the window keeps its text.
    ASSERT_EQ(t.boxes().shown.size(), before + 1);
    EXPECT_TRUE(t.boxes().shown.back().text.starts_with("File " + spell_custom_dictionary_path(t.prog()) +
                                                         " was not saved: it would be larger than 4 MiB"))
        << t.boxes().shown.back().text;
    EXPECT_TRUE(w->editor().is_modified());
}

void PrintTo(const GrowingFile& g, std::ostream* os) { *os << g.file->id; }

// A sound file of the line's kind, one byte smaller than most.
std::string one_byte_within(const GrowingFile& g, uint64_t most) {
    const size_t size = size_t(most - 1);
    std::string text;
    text.reserve(size);
    int number = 0;
    for (std::string next = g.line(number, 0); text.size() + next.size() + 1000 < size; next = g.line(++number, 0))
        text += next;
    text += g.line(number, size - text.size() - g.line(number, 0).size());
    return text;
}

std::string padded(size_t pad) { return std::string(pad, 'p'); }

// The Checklist dialog and its index read anew, as a start finds them.
void checklists_read_again(Writers& t) {
    t.prog().checklists = std::make_unique<ChecklistState>();
    t.boxes().shown.clear();
}

std::string index_line(int n, size_t pad) {
    return "index_(\"alpha" + std::to_string(n) + ".l\",\"Alpha " + std::to_string(n) + padded(pad + 1000) +
           "\",1,0)\r\n";
}
std::string kept_the_earlier_index(const std::string& file) {
    return "File " + file + " was not saved: it would be larger than 16 MiB";
}
void index_read_again(Writers& t, const std::string& file) {
    checklists_read_again(t);
    clist_load_index(t.prog());
    EXPECT_EQ(t.prog().checklists->index_unreadable, "") << file;
}

std::string spelling_index_line(int, size_t pad) { return "i_(\"ab" + padded(pad) + "\",0,13)\r\n"; }
// The dictionaries loaded anew, as the first word check of a start loads
// them.
void check_a_word_again(Writers& t, const std::string&) {
    t.prog().services.spelling->spell_dictionary(spell_unload);
    t.prog().services.spelling->spell_check_word("abandon");
}

const GrowingFile growing_files[] = {
    {&settings_file,
     [](int n, size_t pad) { return "i1_(\"Note " + std::to_string(n) + "\",\"a setting" + padded(pad) + "\")\r\n"; },
     [](const std::string& file) { return "Settings were left out of " + file; },
     [](Writers&, const std::string& file) {
         FilledContext<FilesContext> next;
         EXPECT_NO_THROW(file_read_settings(next.get(), file));
         // What the run set, and what Exit set last.
         EXPECT_EQ(file_get_setting_list(next.get(), "Backup", {}), (std::vector<int32_t>{4, 1, 1}));
         EXPECT_FALSE(file_get_setting_list(next.get(), "Menu", {}).empty());
         EXPECT_FALSE(file_get_setting_list(next.get(), "Window", {}).empty());
         EXPECT_NE(file_get_setting_string(next.get(), "Note 1", ""), "") << "more was left out than needed";
     }},
    {&check_marks_file,
     [](int n, size_t pad) {
         return "checks_(\"list" + std::to_string(n) + padded(pad + 200) + ".l\",12345,[1,2,3,4,5,6,7,8,9,10])\r\n";
     },
     [](const std::string& file) {
         return "The check marks of the checklists marked longest ago were left out of " + file;
     },
     [](Writers& t, const std::string&) {
         checklists_read_again(t);
         clist_load_marks(t.prog());
         EXPECT_FALSE(t.prog().checklists->marks_unreadable);
         // The marks the run set last ("Writing a Report": the lines ticked
         // before Advance and the line ticked in the dialog open at Exit),
         // and those of every checklist but the one marked longest ago.
         const auto& checks = t.prog().checklists->checks;
         const ClistChecksRec* last = checks.last();
         ASSERT_TRUE(last);
         EXPECT_EQ(last->file, "report.l");
         EXPECT_EQ(last->rows, (std::vector<int32_t>{2, 3, 4}));
         EXPECT_EQ(checks.first()->file.substr(0, 6), "list1p");
     }},
    {&checklist_index, index_line, kept_the_earlier_index, index_read_again},
    {&user_checklist_index, index_line, kept_the_earlier_index,
     [](Writers& t, const std::string& file) {
         doc_set_param(t.prog(), param_checklist_kind, 1);
         index_read_again(t, file);
     }},
    {&custom_dictionary_file,
     [](int n, size_t pad) { return "word" + std::to_string(n) + padded(pad) + "\r\n"; },
     [](const std::string& file) { return "File " + file + " was not saved: it would be larger than 4 MiB"; },
     check_a_word_again, edit_the_dictionary},
    {&spelling_index, spelling_index_line, nullptr, check_a_word_again},
    {&spelling_index_at_first_start, spelling_index_line, nullptr, check_a_word_again},
};

class DataFileWithinItsLimit : public Writers, public ::testing::WithParamInterface<GrowingFile> {};

TEST_P(DataFileWithinItsLimit, StaysWithinItThroughEveryCommandThatAddsToItAndExitSoThatTheNextStartReadsIt) {
    const GrowingFile& g = GetParam();
    const DataFile& f = *g.file;
    f.prepare(*this);
    const std::string file = f.path(*this);
    const std::string bytes = one_byte_within(g, f.limit);
    ASSERT_EQ(bytes.size(), f.limit - 1);
    put_bytes(file, bytes);
    boxes().shown.clear();
    // No to any question: none is asked of a file read whole.
    boxes().answers = std::deque<int>(64, msg_answer_no);

    f.read_and_write(*this);
    if (g.add_more) g.add_more(*this);
    QCoreApplication::processEvents();
    file_clear_document_changed(prog());
    app_send_menu_command(prog(), mid_exit);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window_->is_destroyed()) << "the program did not exit";

    const std::vector<std::string> texts = boxes().texts();
    for (const std::string& text : texts) EXPECT_EQ(text.find("was not read completely"), std::string::npos) << text;
    if (g.said) {
        const std::string said = g.said(file);
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.starts_with(said); }))
            << "the run did not say: " << said;
    } else {
        // A sound index is read, not built anew.
        EXPECT_TRUE(file_contents(file) == bytes) << file << " was written";
    }
    const auto size = QFileInfo(to_qstring(file)).size();
    EXPECT_LE(uint64_t(size), f.limit) << file;

    boxes().shown.clear();
    g.read_again(*this, file);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{}) << "the next start did not read " << file;
}

INSTANTIATE_TEST_SUITE_P(EveryDataFile, DataFileWithinItsLimit, ::testing::ValuesIn(growing_files),
                         [](const ::testing::TestParamInfo<GrowingFile>& info) {
                             return std::string(info.param.file->id);
                         });

}  // namespace
}  // namespace vp::test

// The settings file: lookups with defaults, the setters, the round trip
// through "vornmind.ini", and its reading at start and writing at the close.
#include <gtest/gtest.h>

#include "files/context.h"
#include "files/file_io.h"
#include "files/history.h"
#include "files/menu_settings_service.h"
#include "files/settings.h"
#include "files_fixture.h"
#include "formats/data_limits.h"
#include "store/object_defaults.h"

namespace vp::test {
namespace {

// Keeps the toolbar style and tip settings in plain public fields that the setters overwrite, so a
// test can check what loading pushed in and plant what saving should pick up.
class RecordingMenuSettings : public MenuSettingsService {
public:
    int32_t tbar_get_style() override { return style; }
    void tbar_set_style(int32_t s) override { style = s; }
    TipSettings tip_get_settings() override { return tip; }
    void tip_set_settings(const TipSettings& t) override { tip = t; }
    int32_t style = 1;
    TipSettings tip{1, 0, 3, 0, 0};
};

class SettingsTest : public FilesTest {
protected:
    // The base fixture is built first, so prog() can be used here, and menu_ is constructed before
    // this body runs. The services hold only its address.
    SettingsTest() { prog().services.menu_settings = &menu_; }
    RecordingMenuSettings menu_;
};

TEST_F(SettingsTest, LookupsAnswerTheFirstRecordOrTheDefault) {
    // HomeFile appears twice on purpose: the reader keeps both records in file order, and a lookup
    // answers the first.
    write_bytes(path("vornmind.ini"), "i1_(\"HomeFile\",\"/a.vrn\")\ni1_(\"HomeFile\",\"/b.vrn\")\ni2_(\"Plot\",[1,2])\n");
    file_read_settings(prog(), path("vornmind.ini"));
    EXPECT_EQ(file_get_setting_string(prog(), "HomeFile", "x"), "/a.vrn");
    // Keys are matched with their case, so "homefile" finds nothing and gives the caller's
    // default.
    EXPECT_EQ(file_get_setting_string(prog(), "homefile", "x"), "x");
    EXPECT_EQ(file_get_setting_list(prog(), "Plot", setting_plot_default), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(file_get_setting_list(prog(), "RWord", setting_rword_default), setting_rword_default);
    // Storing a key again leaves one record, after the others.
    file_set_setting_string(prog(), "TempFile", "/t.tmp");
    file_set_setting_string(prog(), "HomeFile", "/c.vrn");
    // Two HomeFile records and TempFile make three. Storing HomeFile removes both old ones and
    // appends one, which leaves two; Plot is in i2 and does not count.
    EXPECT_EQ(prog().settings.i1.size(), 2u);
    EXPECT_EQ(prog().settings.i1.last()->value, "/c.vrn");
    // "File1" with the empty name only removes; "File2" is stored empty.
    file_set_setting_string(prog(), "File1", "/x.vrn");
    file_set_setting_string(prog(), "File1", "");
    file_set_setting_string(prog(), "File2", "");
    // Counting records tells a removed key from one stored empty, which a lookup with an empty
    // default could not.
    EXPECT_EQ(prog().settings.i1.count_where([](const SettingStringRec& r) { return r.key == "File1"; }), 0u);
    EXPECT_EQ(prog().settings.i1.count_where([](const SettingStringRec& r) { return r.key == "File2"; }), 1u);
}

// The expected values are spelled out instead of taken from the default constants, so a change to
// a constant fails here.
TEST_F(SettingsTest, DefaultsOfEveryKey) {
    const std::string dir = prog().program_dir + "/";
    struct Case {
        const char* key;
        std::string value;
    } strings[] = {
        {"File1", dir + "index.vrn"},   {"HomeFile", dir + "index.vrn"},
        {"TodoFile", dir + "todo.vrn"}, {"Question", dir + "question.kba"},
        {"CustDictionary", dir + "custdict.kba"}, {"ProjDir", dir},
        {"Checklist", "clist.kba"},     {"ChecklistUser", "userlist.kba"},
        {"TempFile", ""},               {"File2", ""},
    };
    // The key is added to the failure message because all the cases share this one line.
    for (const Case& c : strings) EXPECT_EQ(setting_string_default(prog(), c.key), c.value) << c.key;
    // These two need only be non-empty, so their wording can change without touching the test.
    EXPECT_FALSE(setting_string_default(prog(), "VornWeb").empty());
    EXPECT_FALSE(setting_string_default(prog(), "VornEmail").empty());
    // The Menu list has twelve entries. ABadMenuValueIsIgnoredInFavourOfTheDefault relies on that
    // length when it feeds lists of 11 and 13.
    EXPECT_EQ(setting_list_default("Menu"), (std::vector<int32_t>{1, 1, 0, 0, 1, 1, 0, 1, 0, 2, 0, 0}));
    EXPECT_EQ(setting_list_default("Backup"), (std::vector<int32_t>{4, 0, 0}));
    EXPECT_EQ(setting_list_default("Hint"), (std::vector<int32_t>{0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(setting_list_default("Toolbox"), (std::vector<int32_t>{0, 0, 1}));
    EXPECT_EQ(setting_list_default("Toolbar3"), (std::vector<int32_t>{0, 1, 1, 7, 8, 11, 12, 13}));
    EXPECT_EQ(setting_list_default("Plot"), (std::vector<int32_t>{0, 1, 10, -600, 600, -600, 600}));
    EXPECT_EQ(setting_list_default("RWord"), (std::vector<int32_t>{1, 0, 0, 0}));
    EXPECT_EQ(setting_window_default(1920, 1080), (std::vector<int32_t>{0, 0, 1920, 1080}));
}

TEST_F(SettingsTest, TheFileRoundTrips) {
    // The stored text is /projects/"q"\x/. Its quotes and backslash would end or alter the quoted
    // value if the writer and the reader did not agree on escaping; the comma in the next value
    // must likewise not split the record.
    file_set_setting_string(prog(), "ProjDir", "/projects/\"q\"\\x/");
    file_set_setting_string(prog(), "VornWeb", "https://example.org/a,b");
    file_set_setting_list(prog(), "Window", {-8, 0, 1928, 1048});
    // An empty list must come back as a record with no numbers, not as a missing key.
    file_set_setting_list(prog(), "Hint", {});
    file_write_settings(prog(), path("copy.ini"));

    vp::test::FilledContext<FilesContext> other;
    file_read_settings(other.get(), path("copy.ini"));
    // Comparing the whole vectors also checks the order of the records and that none was lost or
    // added.
    EXPECT_EQ(other.get().settings.i1.to_vector(), prog().settings.i1.to_vector());
    EXPECT_EQ(other.get().settings.i2.to_vector(), prog().settings.i2.to_vector());
}

TEST_F(SettingsTest, TheMenuStateIsReplayedAtStartAndStoredAtTheClose) {
    write_bytes(path("vornmind.ini"), "i2_(\"Menu\",[3,0,2,1,2,0,1,1,1,4,7,1])\n");
    file_load_settings(prog());
    EXPECT_EQ(menu_.style, 3);
    EXPECT_EQ(menu_.tip, (TipSettings{0, 1, 7, 1, 2}));
    EXPECT_EQ(obj_get_defaults(prog()).action, 7);
    // The switches are replayed as menu commands sent to the shell. Comparing the whole list fixes
    // their order and rules out extra commands.
    EXPECT_EQ(shell_.commands, (std::vector<int32_t>{10895, 10827, 10887, 10880}));

    // Only the style changes between load and save, so the stored list differs from the one read
    // in its first entry alone, 3 becoming 2.
    menu_.style = 2;
    file_save_settings(prog(), 1);
    vp::test::FilledContext<FilesContext> next;
    file_read_settings(next.get(), path("vornmind.ini"));
    EXPECT_EQ(file_get_setting_list(next.get(), "Menu", {}), (std::vector<int32_t>{2, 0, 2, 1, 2, 0, 1, 1, 1, 4, 7, 1}));
}

TEST_F(SettingsTest, MenuSwitchesNoHandlerTookAreWrittenBackAsTheyWereRead) {
    // A shell whose commands reach no handler.
    RecordingShell deaf;
    deaf.action_answer = false;
    prog().services.shell = &deaf;
    // The empty file has no Menu record, so the default list is expected back; the second file has
    // a valid list that differs from the default.
    for (const char* menu : {"", "i2_(\"Menu\",[1,1,0,1,2,0,1,1,1,4,0,1])\n"}) {
        SCOPED_TRACE(menu);
        write_bytes(path("vornmind.ini"), menu);
        file_load_settings(prog());
        // Taken before the save, so that nothing the save stores can change what is expected. As
        // no handler applied the switches, a save that trusted the menu's state alone would lose
        // the values read.
        const std::vector<int32_t> expected = file_get_setting_list(prog(), "Menu", setting_menu_default);
        file_save_settings(prog(), 1);
        vp::test::FilledContext<FilesContext> next;
        file_read_settings(next.get(), path("vornmind.ini"));
        EXPECT_EQ(file_get_setting_list(next.get(), "Menu", {}), expected);
    }
}

TEST_F(SettingsTest, TheRecentDocumentsAreStoredAtTheClose) {
    write_document(path("index.vrn"));
    write_document(path("a.vrn"));
    file_load_settings(prog());
    // Loading without a settings file opens index.vrn. Opening a.vrn then puts it in front, so
    // File1 is a.vrn and File2 is index.vrn.
    file_open_document(prog(), path("a.vrn"));
    file_save_settings(prog(), 1);
    vp::test::FilledContext<FilesContext> next;
    file_read_settings(next.get(), path("vornmind.ini"));
    EXPECT_EQ(file_get_setting_string(next.get(), "File1", "-"), path("a.vrn"));
    EXPECT_EQ(file_get_setting_string(next.get(), "File2", "-"), path("index.vrn"));
    // The unused places are stored as empty strings; a missing record would answer the default "-"
    // instead.
    EXPECT_EQ(file_get_setting_string(next.get(), "File3", "-"), "");
    EXPECT_EQ(file_get_setting_string(next.get(), "File4", "-"), "");
}

TEST_F(SettingsTest, TheSettingsAreWrittenEvenInTheBareMenuState) {
    file_load_settings(prog());
    // Every switch off, nothing checked: still written.
    prog().menu.checked.clear();
    menu_.tip = {1, 0, 3, 0, 0};
    file_set_setting_list(prog(), "Window", {1, 2, 3, 4});
    file_save_settings(prog(), 1);
    // The search is in the raw bytes, so it also fixes the written form of a list record, without
    // spaces.
    EXPECT_NE(read_bytes(path("vornmind.ini")).find("i2_(\"Window\",[1,2,3,4])"), std::string::npos);
}

TEST_F(SettingsTest, AnUnreadableFileIsNotOverwrittenAndIndexIsStillCurrent) {
    // The first line is a valid record and only the second is refused, which shows that one bad
    // line decides for the whole file.
    const std::string bad = "i1_(\"File1\",\"" + path("a.vrn") + "\")\nnot a setting\n";
    write_bytes(path("vornmind.ini"), bad);
    file_load_settings(prog());
    ASSERT_EQ(boxes().shown.size(), 1u);
    // rfind with position 0 tests only the start of the text, so the rest of the report may vary.
    EXPECT_EQ(boxes().shown[0].text.rfind("Loading " + path("vornmind.ini"), 0), 0u);
    // File1 in the refused file names a.vrn, yet the default document is the current one.
    EXPECT_EQ(current_name(), path("index.vrn"));
    EXPECT_TRUE(prog().registry.suspend_consult.empty());
    file_set_setting_list(prog(), "Window", {1, 2, 3, 4});
    file_save_settings(prog(), 1);
    file_save_settings(prog(), 0);
    // Both saves have run by now. An exact comparison would catch a rewrite of the valid line as
    // well as an added Window record.
    EXPECT_EQ(read_bytes(path("vornmind.ini")), bad);
}

// The run's settings take the place of a file refused at start only on
// Yes, which keeps the file's contents beside it first; a No leaves the
// file as it was.
TEST_F(SettingsTest, AFileRefusedAtStartIsWrittenOverOnlyOnYesItsContentsKeptFirst) {
    const std::string ini = path("vornmind.ini");
    const std::string bad = "i1_(\"HomeFile\",\"/a.vrn\")\r\nnot a setting\r\n";
    write_bytes(ini, bad);
    file_load_settings(prog());
    file_set_setting_list(prog(), "Window", {1, 2, 3, 4});
    const std::string question = "File " + ini + " was not read completely. Save it anyway? Its present contents "
                                 "are then kept as " + ini + ".kept.";
    // Loading has already reported the refused file; clearing that box leaves only the question to
    // compare.
    boxes().shown.clear();
    boxes().answers = {msg_answer_no};
    file_save_settings(prog(), 1);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{question});
    EXPECT_EQ(read_bytes(ini), bad);
    EXPECT_FALSE(file_exists(ini + ".kept"));

    boxes().shown.clear();
    boxes().answers = {msg_answer_yes};
    // The same question comes again, so the earlier No held for that one save only.
    file_save_settings(prog(), 1);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{question});
    EXPECT_EQ(read_bytes(ini + ".kept"), bad);
    vp::test::FilledContext<FilesContext> next;
    file_read_settings(next.get(), ini);
    EXPECT_EQ(file_get_setting_list(next.get(), "Window", {}), (std::vector<int32_t>{1, 2, 3, 4}));
    // Written whole, the file is the run's: nothing is asked again.
    boxes().shown.clear();
    file_save_settings(prog(), 0);
    EXPECT_TRUE(boxes().shown.empty());
}

// A file that would outgrow what its reader takes leaves out first the
// repeated records of a key, which no lookup reads, then the settings the
// run has not set, the largest first; what the run set stays, and a note
// names what was left out.
TEST_F(SettingsTest, AFileThatWouldOutgrowItsReadersLimitLeavesOutWhatIsLeastNeeded) {
    const std::string ini = path("vornmind.ini");
    std::string text = "i1_(\"HomeFile\",\"/a.vrn\")\r\n"
                       "i1_(\"HomeFile\",\"/" + std::string(1000, 'h') + "\")\r\n"
                       "i1_(\"Big\",\"" + std::string(5000, 'b') + "\")\r\n"
                       "i2_(\"Small\",[1])\r\n";
    size_t fillers = 0;
    // Each pass appends the filler built by the pass before and then builds the next, so the last
    // one built is never appended: three passes build Fill0 to Fill2 but append only Fill0 and
    // Fill1. Stopping 200 bytes short keeps the file readable at start.
    for (std::string filler; text.size() + filler.size() <= data_limit_settings - 200; ++fillers) {
        text += filler;
        filler = "i1_(\"Fill" + std::to_string(fillers) + "\",\"" + std::string(980, 'f') + "\")\r\n";
    }
    write_bytes(ini, text);
    file_load_settings(prog());
    // A file not read completely would lead the save to its question instead of to the trimming
    // tested here.
    ASSERT_TRUE(prog().settings.read_ok);
    // Fillers are at most about 1000 bytes, so less than 1200 bytes are free. This record needs
    // over 3000, and dropping the repeated HomeFile gains only about 1020, so Big, at about 5000,
    // has to go too.
    file_set_setting_string(prog(), "Notes", std::string(3000, 'n'));
    boxes().shown.clear();
    file_save_settings(prog(), 1);

    EXPECT_LE(uint64_t(read_bytes(ini).size()), data_limit_settings);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Settings were left out of " + ini + " so that the next start "
                                                        "can read it (the most it reads of it is 4 MiB): \"HomeFile\", "
                                                        "\"Big\"."});
    vp::test::FilledContext<FilesContext> next;
    file_read_settings(next.get(), ini);
    // The record kept is the first one, which lookups answered before, so the setting's value has
    // not changed.
    EXPECT_EQ(file_get_setting_string(next.get(), "HomeFile", ""), "/a.vrn");
    EXPECT_EQ(file_get_setting_string(next.get(), "Big", "gone"), "gone");
    EXPECT_EQ(file_get_setting_list(next.get(), "Small", {}), std::vector<int32_t>{1});
    EXPECT_EQ(file_get_setting_string(next.get(), "Notes", ""), std::string(3000, 'n'));
    // The file read had no Menu record; the save added it, and it counts among what the run set.
    EXPECT_FALSE(file_get_setting_list(next.get(), "Menu", {}).empty());
    EXPECT_EQ(next.get().settings.i1.count_where([](const SettingStringRec& r) { return r.key.starts_with("Fill"); }),
              fillers - 1);
}

TEST_F(SettingsTest, ABadMenuValueIsIgnoredInFavourOfTheDefault) {
    // The first two lists have 11 and 13 entries. The others have twelve with one out of range:
    // the second entry is 2, the eighth 2, the fifth 3 and the seventh 9.
    for (const char* menu : {"[1,1,0,0,1,1,0,1,0,2,0]", "[1,1,0,0,1,1,0,1,0,2,0,0,0]", "[1,2,0,0,1,1,0,1,0,2,0,0]",
                             "[1,1,0,1,1,1,0,2,0,2,0,0]", "[1,1,0,0,3,1,0,1,0,2,0,0]", "[1,1,0,0,1,1,9,1,0,2,0,0]"}) {
        // A new context for each list keeps one case's settings and history out of the next.
        vp::test::FilledContext<FilesContext> run;
        run.get().program_dir = prog().program_dir;
        install_recording_message_boxes();
        RecordingShell shell;
        run_file_menu_commands(shell, run.get());
        run.get().services.shell = &shell;
        write_bytes(path("vornmind.ini"), std::string("i2_(\"Menu\",") + menu + ")\n");
        // A flag is planted beforehand, so finding the table empty afterwards proves that loading
        // cleared it.
        run.get().registry.suspend_consult.append(ViewFlagRec{});
        file_load_settings(run.get());
        // Every bad list must give these same commands, those of the default list; one wrong entry
        // discards the whole list.
        EXPECT_EQ(shell.commands, (std::vector<int32_t>{10894, 10827, 10886, 10879})) << menu;
        // The history is seeded and the view will load the document.
        EXPECT_TRUE(file_current_document(run.get())) << menu;
        EXPECT_TRUE(run.get().registry.suspend_consult.empty()) << menu;
    }
}

}  // namespace
}  // namespace vp::test

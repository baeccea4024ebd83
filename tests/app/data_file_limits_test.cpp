// The files the program reads as its own data, each in the per-user folder
// as a sparse file a byte larger than its kind's limit: each reader refuses
// it unread with a message that names the file and the limit, and goes on
// without it.
#include <unistd.h>

#include <functional>
#include <string>

#include "aids/checklist_files.h"
#include "aids/checklists.h"
#include "aids/questions.h"
#include "app/help_access.h"
#include "commands/commands_fixture.h"
#include "files/file_names.h"
#include "files/settings.h"
#include "files/spelling_service.h"
#include "files/write_questions.h"
#include "formats/data_limits.h"
#include "properties/link_dialogs.h"
#include "textwin/insert_dialog.h"
#include "util/errors.h"
#include "util/format.h"
#include "words/speller.h"

namespace vp::test {
namespace {

class DataFileLimits : public CommandsTest {
protected:
    // A file of the given size that holds nothing but a hole.
    void sparse(const std::string& file, uint64_t size) {
        file_write_whole_bytes(file, "");
        ASSERT_EQ(::truncate(file.c_str(), off_t(size)), 0) << file;
    }
};

TEST_F(DataFileLimits, EachDataFileLargerThanItsKindTakesIsRefusedWithAMessageNamingIt) {
    struct Case {
        std::string file;  // in the per-user folder
        uint64_t limit;
        std::function<void(Program&)> read;
    };
    const Case cases[] = {
        {"vornmind.ini", data_limit_settings, [](Program& p) { file_load_settings(p); }},
        {"comwords.txt", data_limit_common_words,
         [](Program& p) { p.services.spelling->spell_check_word("abandon"); }},
        {"custdict.kba", data_limit_custom_words,
         [](Program& p) { p.services.spelling->spell_check_word("abandon"); }},
        {"root.kba", data_limit_spell_rules, [](Program& p) { p.services.spelling->spell_check_word("abandon"); }},
        {"spell.txt", data_limit_word_list, [](Program& p) { p.services.spelling->spell_check_word("abandon"); }},
        {"question.kba", data_limit_knowledge, [](Program& p) { quest_load(p); }},
        {"clist.kba", data_limit_knowledge, [](Program& p) { clist_load_index(p); }},
        {"diagram.l", data_limit_knowledge, [](Program& p) { clist_read_list_file(p, "diagram.l"); }},
        {std::string(clist_marks_file), data_limit_check_marks, [](Program& p) { clist_load_marks(p); }},
        {"insert.kba", data_limit_knowledge, [](Program& p) { EXPECT_FALSE(tw_open_insert_dialog(p, nullptr)); }},
        {"relate.l", data_limit_knowledge, [](Program& p) { EXPECT_TRUE(link_relate_labels(p).empty()); }},
        {"help/topics.txt", data_limit_help,
         [](Program& p) {
             p.services.help_access->show_keyword("Paste");
             p.services.help_access->quit();
         }},
    };
    prog().shipped_dir = VORNPAD_DATA_DIR;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = path(c.file);
        QDir().mkpath(QFileInfo(to_qstring(file)).path());
        sparse(file, c.limit + 1);
        boxes().shown.clear();
        c.read(prog());
        const std::string expected =
            util_format("Loading %s ErrNo=7223 The file is larger than % MiB, the most the program reads of a file "
                        "of its kind, and was left unread.",
                        {file, int64_t(c.limit / mib)});
        EXPECT_EQ(boxes().texts(), std::vector<std::string>{expected});
        // What the writers keep the file within is what its reader takes.
        EXPECT_EQ(file_data_read_limit(prog(), file), c.limit);
        ASSERT_TRUE(QFile::remove(to_qstring(file)));
        prog().services.spelling->spell_dictionary(0);
    }
}

// The error texts themselves: a file too large is not read, and the report
// says that it could not load them.
TEST_F(DataFileLimits, ErrorTextsLargerThanTheirLimitAreNotRead) {
    sparse(path("error.txt"), data_limit_error_texts + 1);
    dlgs_error_utf8("Loading %s", path("a.vrn"), 7002);
    EXPECT_EQ(boxes().texts(), (std::vector<std::string>{"Cannot load error.txt", "Loading " + path("a.vrn") + " ErrNo=7002"}));
    EXPECT_EQ(file_data_read_limit(prog(), path("error.txt")), data_limit_error_texts);
}

// The limit a writer keeps a file within is its reader's wherever the
// program reads that file as its own data: in the program folder (however
// the folder is spelled, and before the file exists), among the shipped
// files, where a setting puts it, and for a knowledge file by its ending in
// any folder. The same name elsewhere is the user's own file, read whatever
// its size.
TEST_F(DataFileLimits, TheDataFilesTableGivesEachFileItsReadersLimitWhereverTheProgramReadsIt) {
    ASSERT_TRUE(QDir().mkpath(to_qstring(path("work"))));
    ASSERT_TRUE(QDir().mkpath(to_qstring(path("shipped"))));
    ASSERT_TRUE(QFile::link(to_qstring(path("")), to_qstring(path("work/linked"))));
    prog().shipped_dir = path("shipped");
    file_set_setting_string(prog(), "CustDictionary", path("work/words.txt"));
    file_set_setting_string(prog(), "Question", path("work/asked.txt"));
    file_set_setting_string(prog(), "ChecklistUser", "mine/lists.txt");
    struct Case {
        std::string file;
        uint64_t limit;
    };
    const Case cases[] = {
        {path("vornmind.ini"), data_limit_settings},
        {path("work/../vornmind.ini"), data_limit_settings},
        {path("work/linked/vornmind.ini"), data_limit_settings},
        {path("shipped/error.txt"), data_limit_error_texts},
        {path("spell.kba"), data_limit_spell_index},
        {path("userlist.kba"), data_limit_knowledge},
        {path("sample.txt"), data_limit_knowledge},
        {path("vornpad.desktop.in"), data_limit_knowledge},
        {path("help/keywords.txt"), data_limit_help},
        {path("help/contexts.txt"), data_limit_help},
        {path("work/words.txt"), data_limit_custom_words},
        {path("work/asked.txt"), data_limit_knowledge},
        {path("mine/lists.txt"), data_limit_knowledge},
        {path("work/Proverbs.L"), data_limit_knowledge},
        {path("work/spell.kba"), data_limit_knowledge},
        {path("work/vornmind.ini"), no_size_limit},
        {path("work/error.txt"), no_size_limit},
        {path("help.txt"), no_size_limit},
        {path("notes.txt"), no_size_limit},
    };
    QDir().mkpath(to_qstring(path("help")));
    QDir().mkpath(to_qstring(path("mine")));
    for (const Case& c : cases) EXPECT_EQ(file_data_read_limit(prog(), c.file), c.limit) << c.file;
}

}  // namespace
}  // namespace vp::test

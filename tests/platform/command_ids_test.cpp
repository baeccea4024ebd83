// The one header of menu, command and dialog ids against the tables that
// hold them.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <string>

#include "formats/codec.h"
#include "file_contents.h"
#include "formats/command_ids.h"
#include "platform/dialogs.h"
#include "platform/menus.h"

namespace vp {
namespace {

// Checks the id constants against each other and against the menu, key table and dialog resources
// they number. The menu test reads the files on disk through menu_tables() into two sets of
// numbers and looks each name up there, while the dialog test asks dialog_template_ids() and the
// last test parses a single menu file. Ids in the pending lists are tested for absence, so a table
// that arrives makes the test fail until its name moves to the regular list.
const QString resources_dir = QDir::cleanPath(QString(VORNPAD_DATA_DIR) + "/../resources");

// A file that cannot be read records a failure but does not stop the test; the parser is then
// handed empty text.
std::string read_resource(const QString& path) {
    const std::optional<std::string> bytes = test::file_contents(path);
    EXPECT_TRUE(bytes) << from_qstring(path);
    return bytes.value_or("");
}

// Every menu and key table of resources/menus by its resource number, and
// the ids of the items and submenus they hold.
struct MenuTables {
    std::set<int> tables;
    std::set<int> entries;
};

MenuTables menu_tables() {
    MenuTables out;
    const QDir dir(resources_dir + "/menus");
    for (const QString& name : dir.entryList({"*.menu", "*.acc"}, QDir::Files)) {
        // The number comes from the file name: "10737.menu" gives 10737, and a base name that is
        // no number would give 0.
        const int id = QFileInfo(name).completeBaseName().toInt();
        out.tables.insert(id);
        if (name.endsWith(".acc")) {
            for (const AcceleratorEntry& e : parse_accelerator_table(read_resource(dir.filePath(name)), id).entries)
                out.entries.insert(e.command);
        } else {
            // Separators are left out because they stand for no command or submenu.
            for (const MenuEntry& e : parse_menu_template(read_resource(dir.filePath(name)), id).entries)
                if (e.kind != MenuEntryKind::separator) out.entries.insert(e.id);
        }
    }
    return out;
}

TEST(CommandIds, EveryIdHasOneNameAndEveryNameOneId) {
    // Both containers span the five lists, so a clash between two lists is found as well as one
    // within a list.
    std::map<int32_t, std::string_view> by_id;
    std::set<std::string_view> names;
    for (std::span<const NamedId> list : {std::span<const NamedId>(menu_ids), std::span<const NamedId>(menu_item_ids),
                                          std::span<const NamedId>(pending_menu_item_ids),
                                          std::span<const NamedId>(dialog_ids),
                                          std::span<const NamedId>(pending_dialog_ids)})
        for (const NamedId& n : list) {
            // On a duplicate id emplace keeps the first entry, so by_id still gives the earlier
            // name for the message.
            EXPECT_TRUE(by_id.emplace(n.id, n.name).second) << n.id << " is named " << by_id[n.id] << " and " << n.name;
            EXPECT_TRUE(names.insert(n.name).second) << n.name;
        }
}

TEST(CommandIds, MenuIdsAreThoseOfTheTables) {
    const MenuTables t = menu_tables();
    for (const NamedId& n : menu_ids) EXPECT_TRUE(t.tables.count(n.id)) << n.name << " " << n.id << " has no table";
    for (const NamedId& n : menu_item_ids)
        EXPECT_TRUE(t.entries.count(n.id)) << n.name << " " << n.id << " is in no menu table";
    for (const NamedId& n : pending_menu_item_ids)
        EXPECT_FALSE(t.entries.count(n.id)) << n.name << " " << n.id << " has its table now: name it with the others";
}

TEST(CommandIds, DialogIdsAreThoseOfTheTemplates) {
    const std::vector<int> templates = dialog_template_ids();
    auto has_template = [&](int32_t id) { return std::find(templates.begin(), templates.end(), id) != templates.end(); };
    for (const NamedId& n : dialog_ids) EXPECT_TRUE(has_template(n.id)) << n.name << " " << n.id << " has no template";
    for (const NamedId& n : pending_dialog_ids)
        EXPECT_FALSE(has_template(n.id)) << n.name << " " << n.id << " has its template now: name it with the others";
}

TEST(CommandIds, TheChangeToDefaultItemsRunFromStyleToArrowheads) {
    const MenuTemplate main = parse_menu_template(read_resource(resources_dir + "/menus/10737.menu"), menu_main);
    const MenuEntry* first = main.find(mid_default_style);
    const MenuEntry* last = main.find(mid_default_arrowheads);
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->text, "Style");
    EXPECT_EQ(last->text, "Arrowheads");
    // The range check relies on consecutive ids: each number from the first to the last must be an
    // item of the same submenu.
    for (int32_t id = mid_default_style; id <= mid_default_arrowheads; ++id) {
        EXPECT_TRUE(mid_is_change_link_default(id));
        ASSERT_TRUE(main.find(id)) << id;
        EXPECT_EQ(main.find(id)->parent, first->parent) << id;
    }
    // The range includes both its ends, so the numbers just outside them must be refused.
    EXPECT_FALSE(mid_is_change_link_default(mid_default_style - 1));
    EXPECT_FALSE(mid_is_change_link_default(mid_default_arrowheads + 1));
}

}  // namespace
}  // namespace vp

// The shipped help: its data files read through the saved-fact reader, and
// the pages, links, topics, keywords, pop-up texts and training cards they
// promise to each other and to the program.
#include <gtest/gtest.h>

#include <QKeySequence>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/about_window.h"
#include "app/help_access.h"
#include "app/object_actions.h"
#include "furniture/label_box.h"
#include "platform/choosers.h"
#include "platform/dialogs.h"
#include "formats/help_data.h"
#include "platform/menus.h"
#include "formats/codec.h"
#include "textwin/text_window.h"

namespace vp {
namespace {

namespace fs = std::filesystem;

const std::string help_dir = std::string(VORNPAD_DATA_DIR) + "/help";

// Read once for the whole program; a file that cannot be read fails every
// test that asks for it.
const HelpData& shipped_help() {
    static const HelpData* data = [] {
        auto* d = new HelpData;
        help_read_data(help_dir, *d);
        return d;
    }();
    return *data;
}

template <class R>
std::vector<R> rows(const FactTable<R>& table) {
    return table.to_vector();
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string page(const std::string& file) { return read_file(fs::path(help_dir) / file); }

std::vector<std::string> all_pages() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(help_dir))
        if (e.path().extension() == ".html") out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> matches(const std::string& text, const std::regex& re, int group = 1) {
    std::vector<std::string> out;
    for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) out.push_back((*it)[group]);
    return out;
}

std::vector<std::string> links_of(const std::string& html) {
    static const std::regex re(R"re(\b(?:href|src)\s*=\s*"([^"]*)")re", std::regex::icase);
    return matches(html, re);
}

std::set<std::string> anchors_of(const std::string& html) {
    static const std::regex re(R"re(\b(?:name|id)\s*=\s*"([^"]*)")re", std::regex::icase);
    auto v = matches(html, re);
    return {v.begin(), v.end()};
}

std::string decode_entities(std::string s) {
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities)
        for (size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += std::string_view(to).size())
            s.replace(p, std::string_view(from).size(), to);
    return s;
}

// The text a reader sees: tags dropped, entities decoded, blanks collapsed.
std::string visible_text(const std::string& html) {
    static const std::regex tags("<[^>]*>");
    std::string s = decode_entities(std::regex_replace(html, tags, " "));
    std::string out;
    for (char c : s) {
        bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (blank) {
            if (!out.empty() && out.back() != ' ') out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string element_text(const std::string& html, const char* tag) {
    std::regex re(std::string("<") + tag + R"([^>]*>([\s\S]*?)</)" + tag + ">", std::regex::icase);
    std::smatch m;
    return std::regex_search(html, m, re) ? visible_text(m[1]) : std::string("<none>");
}

// Every <a href="...">text</a> of a page, as (text, href).
std::set<std::pair<std::string, std::string>> anchor_pairs(const std::string& html) {
    static const std::regex re(R"re(<a\s+href="([^"#]+)"\s*>([\s\S]*?)</a>)re", std::regex::icase);
    std::set<std::pair<std::string, std::string>> out;
    for (std::sregex_iterator it(html.begin(), html.end(), re), end; it != end; ++it) {
        std::string text = visible_text((*it)[2]);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        while (!text.empty() && text.front() == ' ') text.erase(0, 1);
        out.insert({text, (*it)[1]});
    }
    return out;
}

// A page without the row of links every page starts with.
std::string without_nav_bar(const std::string& html) {
    static const std::regex nav(R"re(<p class="nav">[\s\S]*?</p>)re");
    return std::regex_replace(html, nav, "", std::regex_constants::format_first_only);
}

// A menu or control text as the user reads it: mnemonic marks dropped ("&&"
// is a plain "&") and the shortcut label after the tab cut off.
std::string plain_ui_text(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\t') break;
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') out.push_back('&'), ++i;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

// The runs of letters and digits of a text, in order.
std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            cur.push_back(char(c));
        } else if (!cur.empty()) {
            out.push_back(ascii_lower(cur));
            cur.clear();
        }
    }
    if (!cur.empty()) out.push_back(ascii_lower(cur));
    return out;
}

bool page_mentions(const std::string& page_text, const std::string& ui_text) {
    std::vector<std::string> want = words_of(ui_text);
    if (want.empty()) return true;
    std::vector<std::string> have = words_of(page_text);
    return std::search(have.begin(), have.end(), want.begin(), want.end()) != have.end();
}

const HelpTopicRec* topic(int number) {
    return shipped_help().topics.first([&](const HelpTopicRec& r) { return r.topic == number; });
}

// The pop-up context of a control id: the runs first, in file order, then
// the single rows; 0 when neither names it.
int context_of(int control) {
    const HelpData& h = shipped_help();
    for (const HelpContextRangeRec& r : rows(h.ranges))
        if (control >= r.first && control <= r.last) return r.context + (r.step ? control - r.first : 0);
    if (const HelpContextRec* r = h.contexts.first([&](const HelpContextRec& c) { return c.control == control; }))
        return r->context;
    return 0;
}

bool has_popup(int context) {
    return shipped_help().popups.first([&](const HelpPopupRec& p) { return p.context == context && !p.text.empty(); });
}

TEST(HelpFiles, DataFilesReadThroughTheSavedFactReader) {
    ASSERT_NO_THROW(shipped_help());
    const HelpData& h = shipped_help();
    EXPECT_GT(h.topics.size(), 100u);
    EXPECT_GT(h.contents.size(), 100u);
    EXPECT_GT(h.keywords.size(), 300u);
    EXPECT_GT(h.dialogs.size(), 40u);
    EXPECT_EQ(h.ranges.size(), 9u);
    EXPECT_FALSE(h.contexts.empty());
    EXPECT_FALSE(h.popups.empty());
}

TEST(HelpFiles, ABadLineIsReportedWithItsNumberAndFile) {
    QTemporaryDir dir;
    std::string path = dir.filePath("topics.txt").toStdString();
    std::ofstream(path) << "help_topic_(1,\"a.html\",\"A\")\nhelp_topic_(2,\"b.html\")\n";
    HelpData data;
    try {
        help_read_file(path, data);
        FAIL() << "a line with too few arguments was accepted";
    } catch (const FactError& e) {
        EXPECT_EQ(e.number(), fact_err_bad_args);
        EXPECT_EQ(std::string(e.what()), path);
    }
    EXPECT_EQ(data.topics.size(), 1u);  // the line before the bad one was read
}

TEST(HelpFiles, EveryTopicNamesAnExistingPageWithTheTopicsTitle) {
    std::set<int> numbers;
    std::set<std::string> files;
    for (const HelpTopicRec& t : rows(shipped_help().topics)) {
        SCOPED_TRACE(t.file);
        EXPECT_TRUE(numbers.insert(t.topic).second) << "topic " << t.topic << " given twice";
        EXPECT_TRUE(files.insert(t.file).second) << "page given to two topics";
        ASSERT_TRUE(fs::is_regular_file(fs::path(help_dir) / t.file));
        std::string html = page(t.file);
        EXPECT_EQ(element_text(html, "title"), t.title);
        EXPECT_EQ(element_text(html, "h1"), t.title);
    }
    for (const std::string& f : all_pages()) EXPECT_TRUE(files.count(f)) << f << " is no topic's page";
}

TEST(HelpFiles, LinksBetweenPagesResolveAndLeadNowhereElse) {
    for (const std::string& f : all_pages()) {
        std::string html = page(f);
        SCOPED_TRACE(f);
        for (const char* banned : {"<script", "<object", "<embed", "<iframe", "<applet"})
            EXPECT_EQ(html.find(banned), std::string::npos) << banned;
        for (const std::string& link : links_of(html)) {
            if (link.rfind("card:", 0) == 0) continue;
            EXPECT_EQ(link.find(':'), std::string::npos) << "not a relative link: " << link;
            std::string target = link.substr(0, link.find('#'));
            std::string anchor = link.find('#') == std::string::npos ? "" : link.substr(link.find('#') + 1);
            EXPECT_EQ(target.find(".."), std::string::npos) << link;
            EXPECT_EQ(target.find('/'), std::string::npos) << link;
            std::string file = target.empty() ? f : target;
            ASSERT_TRUE(fs::is_regular_file(fs::path(help_dir) / file)) << "broken link " << link;
            if (!anchor.empty()) EXPECT_TRUE(anchors_of(page(file)).count(anchor)) << "no anchor for " << link;
        }
    }
}

TEST(HelpFiles, TrainingCardLinksCarryTheNumbersTheProgramAnswers) {
    // The cards the program answers: those that open a sample document and
    // those that run a menu command.
    std::set<int> answered;
    for (const CardDocument& d : act_card_documents()) answered.insert(d.card);
    for (const CardCommand& c : act_card_commands()) answered.insert(c.card);
    std::set<int> linked;
    for (const std::string& f : all_pages())
        for (const std::string& link : links_of(page(f))) {
            if (link.rfind("card:", 0) != 0) continue;
            std::string digits = link.substr(5);
            ASSERT_FALSE(digits.empty()) << f;
            ASSERT_TRUE(std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                << f << ": " << link;
            int n = std::stoi(digits);
            EXPECT_TRUE(answered.count(n)) << f << ": card " << n << " is answered by nothing";
            linked.insert(n);
        }
    for (const CardDocument& d : act_card_documents())
        EXPECT_TRUE(linked.count(d.card)) << "no page offers sample document " << d.file;
}

TEST(HelpFiles, EveryTopicTheProgramAsksForHasAPage) {
    // The contents (1) and the index (2) that the viewer opens for topic 0
    // and its index tab; the Help menu; the "Whats this?" items and Help
    // buttons; the text windows' own search and replace dialogs; the pages
    // F1 opens in the windows that are not dialogs.
    for (int n : {1, 2, 54, 85, 62, 38, 102, 34, 24, 146, 148, 111, 81, 106, 138, 80, 132, 72, 133, 58})
        EXPECT_NE(topic(n), nullptr) << "topic " << n;
    for (int n : {text_window_help_topic, rich_window_help_topic, help_topic_help_window, about_help_topic,
                  label_box_help_topic, file_chooser_help_topic, print_setup_help_topic, font_chooser_help_topic})
        EXPECT_NE(topic(n), nullptr) << "topic " << n;
    ASSERT_NE(topic(1), nullptr);
    EXPECT_EQ(topic(1)->file, "contents.html");
    ASSERT_NE(topic(2), nullptr);
    EXPECT_EQ(topic(2)->file, "index.html");
}

TEST(HelpFiles, EveryKeywordPointsAtATopicAndTheIndexPageListsIt) {
    const HelpData& h = shipped_help();
    std::set<std::pair<std::string, int>> seen;
    std::map<std::string, int> count;
    for (const HelpKeywordRec& k : rows(h.keywords)) {
        EXPECT_FALSE(k.keyword.empty());
        EXPECT_NE(topic(k.topic), nullptr) << k.keyword << " -> " << k.topic;
        EXPECT_TRUE(seen.insert({k.keyword, k.topic}).second) << k.keyword << " given twice";
        ++count[k.keyword];
    }
    // A keyword of several topics shows as "keyword (title)" in the index.
    std::set<std::pair<std::string, std::string>> expected;
    for (const HelpKeywordRec& k : rows(h.keywords)) {
        const HelpTopicRec* t = topic(k.topic);
        if (!t) continue;
        expected.insert({count[k.keyword] == 1 ? k.keyword : k.keyword + " (" + t->title + ")", t->file});
    }
    std::set<std::pair<std::string, std::string>> listed;
    for (const auto& p : anchor_pairs(without_nav_bar(page("index.html")))) listed.insert(p);
    for (const auto& e : expected) EXPECT_TRUE(listed.count(e)) << "index page lacks " << e.first;
    for (const auto& l : listed) EXPECT_TRUE(expected.count(l)) << "index page lists " << l.first << " -> " << l.second;
}

TEST(HelpFiles, TheContentsTreeHoldsEveryPageAndTheContentsPageFollowsIt) {
    const HelpData& h = shipped_help();
    std::vector<HelpContentsRec> tree = rows(h.contents);
    ASSERT_FALSE(tree.empty());
    EXPECT_EQ(tree.front().depth, 0);
    std::set<int> in_tree;
    std::set<std::string> files;
    for (const HelpContentsRec& c : tree) {
        EXPECT_TRUE(c.depth == 0 || c.depth == 1) << c.topic;
        const HelpTopicRec* t = topic(c.topic);
        ASSERT_NE(t, nullptr) << "contents row for missing topic " << c.topic;
        in_tree.insert(c.topic);
        files.insert(t->file);
    }
    for (const HelpTopicRec& t : rows(h.topics))
        if (t.topic != 1 && t.topic != 2) EXPECT_TRUE(in_tree.count(t.topic)) << t.file << " is not in the contents";
    std::set<std::string> linked;
    for (const auto& p : anchor_pairs(without_nav_bar(page("contents.html")))) linked.insert(p.second);
    for (const std::string& f : files) EXPECT_TRUE(linked.count(f)) << "contents page lacks " << f;
}

TEST(HelpFiles, PopupContextsHaveTextsAndKeepTheirRules) {
    const HelpData& h = shipped_help();
    EXPECT_TRUE(has_popup(11)) << "OK";
    EXPECT_TRUE(has_popup(12)) << "Cancel";
    std::set<int> controls;
    for (const HelpContextRec& c : rows(h.contexts)) {
        EXPECT_TRUE(controls.insert(c.control).second) << "control " << c.control << " given twice";
        EXPECT_TRUE(c.context >= 2 && c.context <= 322) << c.control;
        EXPECT_TRUE(has_popup(c.context)) << "no text for context " << c.context;
        for (const HelpContextRangeRec& r : rows(h.ranges))
            EXPECT_FALSE(c.control >= r.first && c.control <= r.last) << c.control << " lies in a run";
    }
    for (const HelpContextRangeRec& r : rows(h.ranges))
        for (int id = r.first; id <= r.last; ++id) EXPECT_TRUE(has_popup(context_of(id))) << id;
    struct Case {
        int control, context;
    };
    for (Case c : std::initializer_list<Case>{{1, 11}, {2, 12}, {10576, 9}, {10578, 10}, {10232, 2}, {10215, 322},
                                             {10557, 32}, {10538, 37}, {10505, 307}, {10507, 309}, {10509, 311},
                                             {10512, 89}, {10493, 118}, {10330, 132}, {10258, 216}, {10456, 239},
                                             {10116, 279}, {9, 0}})
        EXPECT_EQ(context_of(c.control), c.context) << c.control;
}

TEST(HelpFiles, EveryDialogTemplateHasItsPageAndEveryControlItsPopup) {
    const HelpData& h = shipped_help();
    for (int id : dialog_template_ids()) {
        if (id == 10091) continue;  // the tool tip window is no dialog of its own
        SCOPED_TRACE(id);
        const HelpDialogRec* d = h.dialogs.first([&](const HelpDialogRec& r) { return r.dialog == id; });
        ASSERT_NE(d, nullptr) << "no help page for dialog";
        const HelpTopicRec* t = topic(d->topic);
        ASSERT_NE(t, nullptr);
        std::string text = visible_text(page(t->file));
        DialogTemplate tpl = load_dialog_template(id);
        for (const ControlTemplate& c : tpl.controls) {
            int context = context_of(c.id);
            EXPECT_NE(context, 0) << "control " << c.id << " has no pop-up context";
            EXPECT_TRUE(has_popup(context)) << "control " << c.id;
            if (c.id != 1 && c.id != 2)
                EXPECT_TRUE(page_mentions(text, plain_ui_text(c.text))) << t->file << " does not mention " << c.text;
        }
    }
    for (const HelpDialogRec& d : rows(h.dialogs)) EXPECT_NE(topic(d.topic), nullptr) << d.dialog;
}

TEST(HelpFiles, EveryMenuCommandIsDescribedOnItsPage) {
    struct MenuPage {
        int menu;
        int popup;  // a popup of the menu bar, 0 for a whole context menu
        const char* file;
    };
    const MenuPage pages[] = {
        {10737, 10738, "menu-file.html"},     {10737, 10757, "menu-edit.html"},
        {10737, 10770, "menu-find.html"},     {10737, 10776, "menu-view.html"},
        {10737, 10794, "menu-text.html"},     {10737, 10807, "menu-object.html"},
        {10737, 10828, "menu-link.html"},     {10737, 10845, "menu-shape.html"},
        {10737, 10853, "menu-point.html"},    {10737, 10858, "menu-align.html"},
        {10737, 10865, "menu-idea.html"},     {10737, 10874, "menu-option.html"},
        {10737, 10883, "menu-tools.html"},    {10737, 10907, "menu-help.html"},
        {10644, 0, "context-menus.html"},     {10646, 0, "status.html"},
        {10730, 0, "context-menus.html"},     {10685, 0, "context-menus.html"},
        {10689, 0, "context-menus.html"},     {10701, 0, "context-menus.html"},
        {10710, 0, "context-menus.html"},     {10720, 0, "context-menus.html"},
        {10672, 0, "text-windows.html"},      {10657, 0, "rich-text.html"},
    };
    std::set<int> main_popups;
    for (const MenuPage& p : pages)
        if (p.popup) main_popups.insert(p.popup);
    int checked = 0;
    for (const MenuPage& p : pages) {
        MenuTemplate menu;
        try {
            menu = load_menu_template(p.menu);
        } catch (const MenuError&) {
            continue;  // a context menu whose window is not part of the program yet
        }
        std::string text = visible_text(page(p.file));
        for (const MenuEntry& e : menu.entries) {
            if (e.kind == MenuEntryKind::separator) continue;
            int top = e.id;
            for (const MenuEntry* up = &e; up && up->parent != 0; up = menu.find(up->parent)) top = up->parent;
            if (p.popup ? top != p.popup : false) continue;
            if (!p.popup && e.kind == MenuEntryKind::popup && main_popups.count(e.id)) continue;
            ++checked;
            EXPECT_TRUE(page_mentions(text, plain_ui_text(e.text))) << p.file << " does not describe " << e.text;
        }
    }
    EXPECT_GT(checked, 150);
}

// The main menu as the pages name it: each item's and submenu's plain text
// with the plain texts of the submenus above it, the top one first.
struct NamedEntry {
    const MenuEntry* entry;
    std::vector<std::string> path;  // plain texts from the menu bar down
};

const MenuTemplate& main_menu() {
    static const MenuTemplate menu = load_menu_template(10737);
    return menu;
}

std::vector<NamedEntry> named_entries(const MenuTemplate& menu) {
    std::vector<NamedEntry> out;
    for (const MenuEntry& e : menu.entries) {
        if (e.kind == MenuEntryKind::separator) continue;
        NamedEntry n{&e, {}};
        for (const MenuEntry* up = &e; up; up = up->parent ? menu.find(up->parent) : nullptr)
            n.path.insert(n.path.begin(), plain_ui_text(up->text));
        out.push_back(std::move(n));
    }
    return out;
}

// A key as the pages write it, read as the program reads its keys. The
// pages use the names on the keyboard's keys ("Enter", "PgDn") where the
// key tables use Qt's ("Return", "PgDown").
QKeySequence page_key(std::string key) {
    static const std::map<std::string, std::string> names = {{"Enter", "Return"}, {"PgDn", "PgDown"}};
    if (auto it = names.find(key); it != names.end()) key = it->second;
    return QKeySequence::fromString(QString::fromStdString(key), QKeySequence::PortableText);
}

// The key a menu item shows after its tab, in the menu's short words
// ("Ctr+N", "Sh+F3", "CR").
QKeySequence label_key(const std::string& text) {
    size_t tab = text.find('\t');
    if (tab == std::string::npos) return {};
    std::string label = text.substr(tab + 1);
    if (label == "CR") label = "Return";
    if (label.rfind("Ctr+", 0) == 0) label = "Ctrl+" + label.substr(4);
    if (label.rfind("Sh+", 0) == 0) label = "Shift+" + label.substr(3);
    return page_key(label);
}

// The key that runs a main-menu command: its binding in the accelerator
// table, else the key its menu text shows (a key the view or a window
// handles itself, such as Del and "=").
QKeySequence command_key(const MenuEntry& e) {
    static const std::map<int, QKeySequence> bound = load_accelerator_table(9001).bindings();
    if (auto it = bound.find(e.id); it != bound.end()) return it->second;
    return label_key(e.text);
}

std::vector<std::string> split_list(const std::string& text) {
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        size_t comma = text.find(", ", from);
        std::string part = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        while (!part.empty() && part.back() == ' ') part.pop_back();
        while (!part.empty() && part.front() == ' ') part.erase(0, 1);
        if (!part.empty()) out.push_back(part);
        if (comma == std::string::npos) return out;
        from = comma + 2;
    }
}

// A page's markup with its links' tags dropped (their texts stay) and its
// blanks collapsed, so that sentences read across lines and links.
std::string flat_markup(const std::string& html) {
    static const std::regex link_tags(R"re(<a\s[^>]*>|</a>)re", std::regex::icase);
    static const std::regex blanks(R"(\s+)");
    return std::regex_replace(std::regex_replace(html, link_tags, ""), blanks, " ");
}

TEST(HelpFiles, EachDialogsPageIsTitledWithTheDialogsCaption) {
    // The page that help on a dialog opens names the dialog as its title bar
    // does, so that the reader finds it under that name in the contents.
    const HelpData& h = shipped_help();
    int checked = 0;
    for (int id : dialog_template_ids()) {
        const HelpDialogRec* d = h.dialogs.first([&](const HelpDialogRec& r) { return r.dialog == id; });
        if (!d) continue;  // a dialog without a page fails the test above
        const HelpTopicRec* t = topic(d->topic);
        if (!t) continue;
        ++checked;
        EXPECT_EQ(t->title, load_dialog_template(id).caption) << t->file << " for dialog " << id;
    }
    EXPECT_GT(checked, 40);
}

TEST(HelpMenuNames, EachMenuPageNamesTheItemsOfItsMenuWithTheirKeys) {
    // Each <dt> of a menu's page names items of that menu: "Item <kbd>Key</kbd>",
    // "Item, Item" or "Submenu: Item, Item".
    const std::pair<const char*, const char*> pages[] = {
        {"File", "menu-file.html"},     {"Edit", "menu-edit.html"},   {"Find", "menu-find.html"},
        {"View", "menu-view.html"},     {"Text", "menu-text.html"},   {"Object", "menu-object.html"},
        {"Link", "menu-link.html"},     {"Shape", "menu-shape.html"}, {"Point", "menu-point.html"},
        {"Align", "menu-align.html"},   {"Idea", "menu-idea.html"},   {"Option", "menu-option.html"},
        {"Tools", "menu-tools.html"},   {"Help", "menu-help.html"},
    };
    const std::vector<NamedEntry> entries = named_entries(main_menu());
    static const std::regex dt(R"re(<dt>([\s\S]*?)</dt>)re");
    static const std::regex kbd(R"re(<kbd>([^<]*)</kbd>)re");
    int named = 0;
    for (const auto& [bar, file] : pages) {
        SCOPED_TRACE(file);
        for (const std::string& term : matches(flat_markup(page(file)), dt)) {
            std::vector<std::string> keys = matches(term, kbd);
            std::string text = visible_text(std::regex_replace(term, kbd, ""));
            std::vector<std::string> path = {bar};
            if (size_t colon = text.find(": "); colon != std::string::npos) {
                path.push_back(text.substr(0, colon));
                text = text.substr(colon + 2);
            }
            std::vector<std::string> items = split_list(text);
            ASSERT_TRUE(keys.empty() || items.size() == 1) << term;
            for (const std::string& item : items) {
                std::vector<std::string> want = path;
                want.push_back(item);
                auto it = std::find_if(entries.begin(), entries.end(), [&](const NamedEntry& n) { return n.path == want; });
                if (it == entries.end()) {
                    ADD_FAILURE() << "\"" << item << "\" is no item of the " << bar << " menu there";
                    continue;
                }
                ++named;
                if (it->entry->kind != MenuEntryKind::item) continue;
                QKeySequence key = command_key(*it->entry);
                if (keys.empty())
                    EXPECT_TRUE(key.isEmpty()) << item << " lacks its key " << key.toString().toStdString();
                else
                    EXPECT_EQ(page_key(keys[0]), key) << item << ": the page says " << keys[0] << ", the program has "
                                                      << key.toString().toStdString();
            }
        }
    }
    EXPECT_GT(named, 140);
}

TEST(HelpMenuNames, TheContextMenusPageNamesItemsOfTheContextMenus) {
    // Each <dt> of the context menus' page names items of a context menu
    // ("Cut, Copy, Delete"), with the key or click that also runs one.
    std::set<std::string> items;
    for (int id : {10644, 10685, 10689, 10701, 10710, 10720, 10730})
        for (const MenuEntry& e : load_menu_template(id).entries)
            if (e.kind != MenuEntryKind::separator) items.insert(plain_ui_text(e.text));
    static const std::regex dt(R"re(<dt>([\s\S]*?)</dt>)re");
    static const std::regex kbd(R"re(<kbd>([^<]*)</kbd>)re");
    int named = 0;
    for (const std::string& term : matches(flat_markup(page("context-menus.html")), dt))
        for (const std::string& item : split_list(visible_text(std::regex_replace(term, kbd, "")))) {
            ++named;
            EXPECT_TRUE(items.count(item)) << "no context menu has \"" << item << "\"";
        }
    EXPECT_GT(named, 40);
}

TEST(HelpMenuNames, TheTextWindowsPageNamesItsCommandsWithTheirKeys) {
    // The text windows' page lists the commands of the menu a text window
    // carries: "Upper Case, Lower Case (<kbd>Shift+F4</kbd>, <kbd>Shift+F5</kbd>)".
    const std::vector<NamedEntry> entries = named_entries(main_menu());
    static const std::regex dt(R"re(<dt>([\s\S]*?)</dt>)re");
    static const std::regex keys_part(R"re(\s*\([\s\S]*\))re");
    static const std::regex kbd(R"re(<kbd>([^<]*)</kbd>)re");
    int named = 0;
    for (const std::string& term : matches(flat_markup(page("text-windows.html")), dt)) {
        std::vector<std::string> keys = matches(term, kbd);
        std::vector<std::string> items = split_list(visible_text(std::regex_replace(term, keys_part, "")));
        ASSERT_TRUE(keys.empty() || keys.size() == items.size()) << term;
        for (size_t i = 0; i < items.size(); ++i) {
            auto it = std::find_if(entries.begin(), entries.end(), [&](const NamedEntry& n) {
                return n.entry->kind == MenuEntryKind::item && n.path.back() == items[i];
            });
            if (it == entries.end()) {
                ADD_FAILURE() << "\"" << items[i] << "\" is no command of the menu";
                continue;
            }
            ++named;
            if (!keys.empty())
                EXPECT_EQ(page_key(keys[i]).toString().toStdString(), command_key(*it->entry).toString().toStdString())
                    << items[i];
        }
    }
    EXPECT_GE(named, 10);
}

TEST(HelpMenuNames, ItemsNamedWithTheirMenuInTheTextAreItemsOfThatMenu) {
    // Running text names a command as "<b>Item</b> in the View menu", "<b>Item</b>
    // (<kbd>Key</kbd>) of the Option menu", "the Help menu's <b>Item</b>", "in
    // the Tools menu, <b>Item</b>", or an item of a context menu as "<b>Item</b> in
    // an object's context menu".
    std::map<std::string, std::set<std::string>> menus;
    for (const NamedEntry& n : named_entries(main_menu()))
        if (n.path.size() > 1) menus[n.path[0]].insert(n.path.back());
    const std::pair<const char*, int> context_menus[] = {
        {"object's context", 10689},   {"link's context", 10710},        {"shape's context", 10701},
        {"point's context", 10685},    {"background's context", 10720},  {"status window's", 10646},
        {"status window's context", 10646}, {"text window's context", 10672}, {"rich text window's context", 10657},
        {"slide show's context", 10730},
    };
    for (const auto& [name, id] : context_menus) {
        for (const MenuEntry& e : load_menu_template(id).entries) {
            if (e.kind == MenuEntryKind::separator) continue;
            menus[name].insert(plain_ui_text(e.text));
            // "the context menu" and "its context menu" stand for the menu of
            // whatever the page is about.
            menus["context"].insert(plain_ui_text(e.text));
            menus["its context"].insert(plain_ui_text(e.text));
        }
    }
    static const std::regex item_then_menu(
        R"re(<b>([^<]+)</b>((?:[^.;:<]|<kbd>[^<]*</kbd>){0,60}?)\b(?:in|of) (?:the|a|an|its) ((?:its )?[A-Za-z' ]+?) menu\b)re");
    static const std::regex menu_then_item(R"re(\b(?:the ([A-Z][a-z]+) menu's|in the ([A-Z][a-z]+) menu,) <b>([^<]+)</b>)re");
    int named = 0;
    for (const std::string& f : all_pages()) {
        SCOPED_TRACE(f);
        std::string text = flat_markup(page(f));
        // "the <b>Connect</b> commands of the Link menu" names the items that
        // begin with the word.
        auto check = [&](const std::string& menu, const std::string& item_markup, bool family) {
            std::string item = decode_entities(item_markup);
            auto m = menus.find(menu);
            if (m == menus.end()) {
                ADD_FAILURE() << "\"" << item << "\" is said to be in the " << menu << " menu, which the program lacks";
                return;
            }
            ++named;
            bool found = m->second.count(item) > 0;
            for (const std::string& e : m->second)
                if (family && e.rfind(item + " ", 0) == 0) found = true;
            EXPECT_TRUE(found) << "the " << menu << " menu has no item \"" << item << "\"";
        };
        for (std::sregex_iterator it(text.begin(), text.end(), item_then_menu), end; it != end; ++it)
            check((*it)[3], (*it)[1], (*it)[2].str().rfind(" commands ", 0) == 0);
        for (std::sregex_iterator it(text.begin(), text.end(), menu_then_item), end; it != end; ++it)
            check((*it)[1].matched ? (*it)[1] : (*it)[2], (*it)[3], false);
    }
    EXPECT_GT(named, 60);
}

TEST(HelpMenuNames, ACommandNamedWithItsKeyHasThatKey) {
    // "<b>Item</b> (<kbd>Key</kbd>)" anywhere: a command of the main menu
    // with exactly that text, which the key runs.
    const std::vector<NamedEntry> entries = named_entries(main_menu());
    static const std::regex pair(R"re(<b>([^<]+)</b> \(<kbd>([^<]+)</kbd>\))re");
    int named = 0;
    for (const std::string& f : all_pages()) {
        SCOPED_TRACE(f);
        std::string text = flat_markup(page(f));
        for (std::sregex_iterator it(text.begin(), text.end(), pair), end; it != end; ++it) {
            std::string item = decode_entities((*it)[1]);
            std::string key = (*it)[2];
            bool found = false;
            for (const NamedEntry& n : entries)
                if (n.entry->kind == MenuEntryKind::item && n.path.back() == item && command_key(*n.entry) == page_key(key))
                    found = true;
            EXPECT_TRUE(found) << "no command \"" << item << "\" runs on " << key;
            ++named;
        }
    }
    EXPECT_GT(named, 30);
}

TEST(HelpMenuNames, TheReadmeNamesMenuPathsAndKeysAsTheProgramHasThem) {
    // The README's tour writes a command as "File > Save as... (F12)" and a
    // submenu's item as "Tools > Capture Bitmap > Window": each path is one
    // of the main menu's, and a key after it is the key that runs it.
    std::map<std::string, const MenuEntry*> paths;
    for (const NamedEntry& n : named_entries(main_menu())) {
        if (n.path.size() < 2) continue;  // a menu of the bar is no command
        std::string path;
        for (const std::string& part : n.path) path += (path.empty() ? "" : " > ") + part;
        paths[path] = n.entry;
    }
    static const std::regex blanks(R"(\s+)");
    const std::string text = std::regex_replace(read_file(fs::path(VORNPAD_DATA_DIR) / ".." / "README.md"), blanks, " ");
    static const std::regex start(R"re(\b(File|Edit|Find|View|Text|Object|Link|Shape|Point|Align|Idea|Option|Tools|Help) > )re");
    static const std::regex key_after(R"re(^ \(([A-Za-z0-9+=]+)\))re");
    int named = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), start), end; it != end; ++it) {
        const size_t at = size_t(it->position());
        // The longest path written there, ending where a word ends.
        const MenuEntry* entry = nullptr;
        size_t length = 0;
        for (const auto& [path, e] : paths) {
            if (path.size() <= length || text.compare(at, path.size(), path) != 0) continue;
            const size_t after = at + path.size();
            if (after < text.size() && std::isalnum(static_cast<unsigned char>(text[after]))) continue;
            entry = e;
            length = path.size();
        }
        if (!entry) {
            ADD_FAILURE() << "no menu path at \"" << text.substr(at, 40) << "\"";
            continue;
        }
        ++named;
        std::smatch key;
        const std::string rest = text.substr(at + length, 20);
        if (entry->kind == MenuEntryKind::item && std::regex_search(rest, key, key_after))
            EXPECT_EQ(page_key(key[1]).toString().toStdString(), command_key(*entry).toString().toStdString())
                << text.substr(at, length);
    }
    EXPECT_GT(named, 10);
}

TEST(HelpMenuNames, TheKeysPageListsEveryKeyOfTheMainWindowAndNoOther) {
    // Every key the accelerator table binds, and the keys the view takes
    // itself (Del, "=" and the keypad's + and -); "<kbd>A</kbd> to
    // <kbd>B</kbd>" stands for the keys between.
    std::set<std::string> program;
    for (const auto& [id, key] : load_accelerator_table(9001).bindings()) program.insert(key.toString().toStdString());
    for (const char* k : {"Del", "=", "+", "-"}) program.insert(page_key(k).toString().toStdString());
    std::string text = flat_markup(page("keys.html"));
    static const std::regex range(R"re(<kbd>([^<]*?)(\d+)</kbd> to <kbd>([^<]*?)(\d+)</kbd>)re");
    static const std::regex kbd(R"re(<kbd>([^<]*)</kbd>)re");
    std::set<std::string> listed;
    for (std::sregex_iterator it(text.begin(), text.end(), range), end; it != end; ++it) {
        ASSERT_EQ((*it)[1], (*it)[3]);
        for (int n = std::stoi((*it)[2]); n <= std::stoi((*it)[4]); ++n)
            listed.insert(page_key((*it)[1].str() + std::to_string(n)).toString().toStdString());
    }
    for (const std::string& k : matches(text, kbd)) listed.insert(page_key(k).toString().toStdString());
    for (const std::string& k : program) EXPECT_TRUE(listed.count(k)) << "keys.html lacks " << k;
    for (const std::string& k : listed) EXPECT_TRUE(program.count(k)) << "keys.html lists " << k << ", which runs nothing";
}

TEST(HelpMenuNames, EveryKeyOnThePagesIsAKey) {
    // A <kbd> names a key or a key with a mouse click; the modifiers alone
    // stand for holding them while clicking or dragging.
    const std::set<std::string> gestures = {"Ctrl", "Shift", "Alt", "Ctrl+Click"};
    static const std::regex kbd(R"re(<kbd>([^<]*)</kbd>)re");
    for (const std::string& f : all_pages())
        for (const std::string& k : matches(page(f), kbd)) {
            if (gestures.count(k)) continue;
            QKeySequence key = page_key(decode_entities(k));
            EXPECT_EQ(key.count(), 1) << f << ": " << k;
            EXPECT_NE(key[0].key(), Qt::Key_unknown) << f << ": " << k;
        }
}

}  // namespace
}  // namespace vp

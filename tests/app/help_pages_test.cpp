// The shipped help: its data files read through the saved-fact reader, and
// the pages, links, topics, keywords, pop-up texts and training cards they
// promise to each other and to the program.
#include <gtest/gtest.h>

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

#include "platform/dialogs.h"
#include "formats/help_data.h"
#include "platform/menus.h"
#include "formats/codec.h"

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
    // 101..116 open the sample documents, 200 runs a menu command.
    std::set<int> answered = {200};
    for (int n = 101; n <= 116; ++n) answered.insert(n);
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
    for (int n = 101; n <= 116; ++n) EXPECT_TRUE(linked.count(n)) << "no page offers sample document " << n;
}

TEST(HelpFiles, EveryTopicTheProgramAsksForHasAPage) {
    // The contents (1) and the index (2) that the viewer opens for topic 0
    // and its index tab; the Help menu; the "Whats this?" items and Help
    // buttons; the text windows' own search and replace dialogs.
    for (int n : {1, 2, 54, 85, 62, 38, 102, 34, 24, 146, 148, 111, 81, 106, 138, 80, 132, 72, 133, 58})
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

}  // namespace
}  // namespace vp

// The help window: the program's own help pages (HTML in the help folder)
// in a QTextBrowser, with the contents tree, the keyword index and Back and
// Forward. It follows links to the pages of the help folder itself; a
// training-card link ("card:N") shows nothing and hands N to the program;
// a web or mail address opens, on the user's click only, in the desktop's
// browser or mail program. No other link does anything.
#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "formats/help_data.h"

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QUrl;

namespace vp {

inline constexpr std::string_view help_window_title = "Vornpad Help";
inline constexpr int32_t help_contents_topic = 1;
inline constexpr int32_t help_index_topic = 2;

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    // folders: where pages are looked for, first match wins; data: the
    // topics, contents and keywords (it outlives the viewer); card: receives
    // training-card numbers.
    HelpViewer(std::vector<std::string> folders, const HelpData& data, std::function<void(int64_t)> card,
               QWidget* parent = nullptr);

    // Shows the page of a numbered topic; topic 0 shows the contents page
    // with the Contents tab. False for a topic without a page.
    bool show_topic(int32_t topic);
    // Shows the page of the first topic of a keyword (letter case ignored)
    // and lists the keyword's entries in the Index tab; a keyword without
    // entries shows the index page with the keyword typed into the Index
    // filter. False then.
    bool show_keyword(const std::string& keyword);
    // The page file shown now ("" for none), for tests.
    std::string current_page() const;
    QTextBrowser* browser() const { return browser_; }
    // What a click on the link url does (public for tests).
    void follow(const QUrl& url);

private:
    bool show_file(const std::string& file, const QString& fragment = {});
    std::string find_page(const std::string& file) const;
    void fill_contents();
    void fill_index(const QString& filter);

    std::vector<std::string> folders_;
    const HelpData& data_;
    std::function<void(int64_t)> card_;
    QTabWidget* tabs_ = nullptr;
    QTreeWidget* contents_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QListWidget* index_ = nullptr;
    QTextBrowser* browser_ = nullptr;
    std::string page_;
};

}  // namespace vp

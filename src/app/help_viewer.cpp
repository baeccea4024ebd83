/*
 * Shows local HTML pages found by topic number, keyword or link. These roads meet in show_file,
 * which looks the file up in the folders, makes it the browser's source and brings the window
 * forward. The contents tree and the index list carry topic numbers as item data, which a click
 * passes to show_topic. Clicked links go to follow, which decides by scheme, while Back and
 * Forward use the browser's own history.
 */
#include "app/help_viewer.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "formats/codec.h"
#include "formats/whole_file.h"

namespace vp {

namespace {

// Reads the pages and their pictures through the program's one opener of
// files, which never waits on a named pipe or a device in the help folder.
class HelpBrowser final : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl& name) override {
        // A page names its pictures relative to itself, so the name is resolved against the page
        // shown before the test for a local file.
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        if (!url.isLocalFile()) return QTextBrowser::loadResource(type, name);
        QFile file;
        // A file that cannot be opened gives an empty result, so the page is shown without it.
        if (!open_file_for_reading(file, path_from_qstring(url.toLocalFile()))) return {};
        return file.readAll();
    }
};

constexpr int topic_role = Qt::UserRole + 1;

// The first record with this number, or null when there is none; callers test for null.
const HelpTopicRec* topic_of(const HelpData& d, int32_t topic) {
    return d.topics.first([=](const HelpTopicRec& r) { return r.topic == topic; });
}

// The row of buttons above the pages: Contents, Back and Forward.
struct HelpButtons {
    QPushButton* contents;
    QPushButton* back;
    QPushButton* forward;
};

HelpButtons add_buttons(QWidget* window, QVBoxLayout* outer) {
    auto* buttons = new QHBoxLayout;
    const HelpButtons row{new QPushButton(HelpViewer::tr("&Contents"), window),
                          new QPushButton(HelpViewer::tr("&Back"), window),
                          new QPushButton(HelpViewer::tr("&Forward"), window)};
    buttons->addWidget(row.contents);
    buttons->addWidget(row.back);
    buttons->addWidget(row.forward);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    return row;
}

}  // namespace

HelpViewer::HelpViewer(std::vector<std::string> folders, const HelpData& data, std::function<void(int64_t)> card,
                       QWidget* parent)
    : QWidget(parent, Qt::Window), folders_(std::move(folders)), data_(data), card_(std::move(card)) {
    setWindowTitle(to_qstring(help_window_title));
    // Closing only hides the window, so that show_file can bring the same one back with its
    // history.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(900, 640);

    auto* outer = new QVBoxLayout(this);
    const HelpButtons row = add_buttons(this, outer);

    auto* split = new QSplitter(this);
    tabs_ = new QTabWidget(split);
    contents_ = new QTreeWidget(tabs_);
    contents_->setHeaderHidden(true);
    tabs_->addTab(contents_, tr("Contents"));
    auto* index_page = new QWidget(tabs_);
    auto* index_layout = new QVBoxLayout(index_page);
    filter_ = new QLineEdit(index_page);
    index_ = new QListWidget(index_page);
    index_layout->addWidget(filter_);
    index_layout->addWidget(index_);
    tabs_->addTab(index_page, tr("Index"));
    browser_ = new HelpBrowser(split);
    // With link opening off, a click only emits anchorClicked, and follow decides what happens.
    // Otherwise the browser would load the target itself, past the checks on scheme and file name.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    split->addWidget(tabs_);
    split->addWidget(browser_);
    split->setStretchFactor(1, 3);
    outer->addWidget(split, 1);

    fill_contents();
    fill_index({});
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpViewer::follow);
    connect(row.back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(row.forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, row.back, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, row.forward, &QWidget::setEnabled);
    // The two signals above report changes only, so the buttons must start disabled while there is
    // no history.
    row.back->setEnabled(false);
    row.forward->setEnabled(false);
    // Back and Forward change the page without show_file, so the page name is taken from the new
    // source here.
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this](const QUrl& u) { page_ = path_from_qstring(QFileInfo(u.toLocalFile()).fileName()); });
    connect(row.contents, &QPushButton::clicked, this, [this] { show_topic(0); });
    // An item without a stored number reads as 0, which show_topic would take as a call for the
    // contents page; the test keeps such a click from doing anything.
    auto open_item = [this](int topic) {
        if (topic > 0) show_topic(topic);
    };
    connect(contents_, &QTreeWidget::itemActivated, this,
            [open_item](QTreeWidgetItem* i) { open_item(i->data(0, topic_role).toInt()); });
    connect(contents_, &QTreeWidget::itemClicked, this,
            [open_item](QTreeWidgetItem* i) { open_item(i->data(0, topic_role).toInt()); });
    connect(index_, &QListWidget::itemActivated, this,
            [open_item](QListWidgetItem* i) { open_item(i->data(topic_role).toInt()); });
    connect(index_, &QListWidget::itemClicked, this,
            [open_item](QListWidgetItem* i) { open_item(i->data(topic_role).toInt()); });
    connect(filter_, &QLineEdit::textChanged, this, &HelpViewer::fill_index);
}

// Builds a tree of two levels: depth 0 starts a book, and any greater depth goes directly under
// the latest book, so depths 0, 1, 2 give one book with two children. An entry before the first
// book stands at the top, and one whose topic has no record is left out.
void HelpViewer::fill_contents() {
    contents_->clear();
    QTreeWidgetItem* book = nullptr;
    for (const HelpContentsRec& c : data_.contents.each()) {
        const HelpTopicRec* t = topic_of(data_, c.topic);
        if (!t) continue;
        QTreeWidgetItem* item = c.depth == 0 || !book ? new QTreeWidgetItem(contents_) : new QTreeWidgetItem(book);
        if (c.depth == 0) book = item;
        item->setText(0, to_qstring(t->title));
        item->setData(0, topic_role, c.topic);
    }
}

// Rebuilds the whole list on each change of the filter. A keyword stays when it begins with the
// filter, letter case ignored; an empty filter keeps them all.
void HelpViewer::fill_index(const QString& filter) {
    index_->clear();
    for (const HelpKeywordRec& k : data_.keywords.each()) {
        const QString word = to_qstring(k.keyword);
        if (!filter.isEmpty() && !word.startsWith(filter, Qt::CaseInsensitive)) continue;
        QString text = word;
        // A keyword of several topics names each topic.
        int count = 0;
        // Counted over all keywords, not just those listed: with two records for "print", both
        // rows get their topic's title added, while a keyword with a single record stands alone.
        for (const HelpKeywordRec& o : data_.keywords.each())
            if (o.keyword == k.keyword) ++count;
        if (count > 1)
            if (const HelpTopicRec* t = topic_of(data_, k.topic)) text += " - " + to_qstring(t->title);
        auto* item = new QListWidgetItem(text, index_);
        item->setData(topic_role, k.topic);
    }
}

std::string HelpViewer::find_page(const std::string& file) const {
    // Page names are plain names of the help folder.
    if (file.empty() || file.find('/') != std::string::npos || file.find('\\') != std::string::npos) return {};
    for (const std::string& dir : folders_) {
        const QString path = path_to_qstring(dir + "/" + file);
        if (QFileInfo(path).isFile()) return path_from_qstring(path);
    }
    return {};
}

// When the page is not found, it returns before touching the browser, so the page shown and the
// window stay as they were.
bool HelpViewer::show_file(const std::string& file, const QString& fragment) {
    const std::string path = find_page(file);
    if (path.empty()) return false;
    QUrl url = QUrl::fromLocalFile(path_to_qstring(path));
    if (!fragment.isEmpty()) url.setFragment(fragment);
    browser_->setSource(url);
    page_ = file;
    show();
    raise();
    activateWindow();
    return true;
}

// Only topic 0 switches the tab; other numbers leave it alone, which show_keyword relies on to
// stay in the Index tab.
bool HelpViewer::show_topic(int32_t topic) {
    if (topic == 0) {
        tabs_->setCurrentIndex(0);
        topic = help_contents_topic;
    }
    const HelpTopicRec* t = topic_of(data_, topic);
    return t && show_file(t->file);
}

bool HelpViewer::show_keyword(const std::string& keyword) {
    const QString word = to_qstring(keyword);
    const HelpKeywordRec* k = data_.keywords.first(
        [&](const HelpKeywordRec& r) { return to_qstring(r.keyword).compare(word, Qt::CaseInsensitive) == 0; });
    tabs_->setCurrentIndex(1);
    // Setting the text runs fill_index through textChanged, so the list shows the entries that
    // begin with the word, whether or not an exact match was found.
    filter_->setText(word);
    if (k) return show_topic(k->topic);
    show_topic(help_index_topic);
    return false;
}

std::string HelpViewer::current_page() const { return page_; }

void HelpViewer::follow(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == "card") {
        bool ok = false;
        // In card:17 the path is the text 17; a path that is no whole number is dropped without a
        // call.
        const qlonglong n = url.path().toLongLong(&ok);
        if (ok && card_) card_(n);
        return;
    }
    if (scheme == "http" || scheme == "https" || scheme == "mailto") {
        QDesktopServices::openUrl(url);
        return;
    }
    if (!scheme.isEmpty() && scheme != "file") return;
    // A page of the help folder, or an anchor of the page shown.
    const QString file = QFileInfo(url.path()).fileName();
    // A link without a file name can only mean a place in the page shown, so it scrolls there and
    // loads nothing.
    if (file.isEmpty() || url.path().isEmpty()) {
        if (!url.fragment().isEmpty()) browser_->scrollToAnchor(url.fragment());
        return;
    }
    if (!file.endsWith(".html", Qt::CaseInsensitive)) return;
    // Only the last part of the path is passed on, so a link to sub/a.html#top looks for a.html in
    // the help folders and then goes to top.
    show_file(path_from_qstring(file), url.fragment());
}

}  // namespace vp

// The outline export of a document with nested clusters in the running
// program: the first export after opening is the second, and in each the
// contents list the objects in the order of the body.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include "files/open.h"
#include "files/save.h"
#include "shell_fixture.h"
#include "view/view_events.h"
#include "view/view_widget.h"

namespace vp {
namespace {

using test::ShellTest;

std::string bytes_of(const std::string& path) {
    QFile f(to_qstring(path));
    if (!f.open(QIODevice::ReadOnly)) return "<missing " + path + ">";
    const QByteArray b = f.readAll();
    return std::string(b.constData(), size_t(b.size()));
}

// The labels of the contents and of the body's headings, in their order.
struct Outline {
    QStringList contents, body;
    std::string without_stamp;
};
Outline outline_of(const std::string& bytes) {
    Outline o;
    const QStringList lines = to_qstring(bytes).split("\r\n");
    bool in_body = false;
    for (const QString& line : lines) {
        if (line.startsWith("=====")) {
            if (in_body) break;
            in_body = true;
            continue;
        }
        const QString t = line.trimmed();
        if (t.isEmpty() || t == "CONTENTS:" || t.startsWith("TITLE:")) continue;
        const int blank = t.indexOf(' ');
        if (!in_body && blank > 0) o.contents << t.mid(blank + 1);
        if (in_body && t.contains(" [") && t.endsWith(']'))
            o.body << t.mid(t.indexOf(" [") + 2).chopped(1);
    }
    o.without_stamp = bytes.substr(0, bytes.find("Last modified: "));
    return o;
}

TEST_F(ShellTest, TheFirstOutlineExportAfterOpeningNestedClustersIsTheSecond) {
    auto w = start();
    auto* view = dynamic_cast<ViewWidget*>(view_get_view_inst(prog()));
    ASSERT_NE(view, nullptr);
    w->resize(800, 600);
    w->show();
    const std::string doc = path("nested-clusters.vrn");
    ASSERT_TRUE(QFile::copy(QString(VORNPAD_FIXTURES) + "/outline/nested-clusters.vrn", to_qstring(doc)));
    ASSERT_EQ(doc_open_document(prog(), doc), DocOpenResult::loaded);
    view->client()->repaint();

    ASSERT_TRUE(doc_save_or_export(prog(), path("first.txt")));
    ASSERT_TRUE(doc_save_or_export(prog(), path("second.txt")));
    const Outline first = outline_of(bytes_of(path("first.txt")));
    const Outline second = outline_of(bytes_of(path("second.txt")));
    ASSERT_EQ(first.contents.size(), 40);
    EXPECT_EQ(first.contents, first.body);
    EXPECT_EQ(second.contents, second.body);
    EXPECT_EQ(first.without_stamp, second.without_stamp);
}

}  // namespace
}  // namespace vp

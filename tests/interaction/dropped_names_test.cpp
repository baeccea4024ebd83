// Files dropped on the view whose names hold characters outside ASCII: the
// objects made keep the names as the document stores them (Windows-1252
// where that holds them, else UTF-8); a base name the document's text
// cannot hold as a label makes no object and is said so, never kept with
// "?" in it.
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <optional>
#include <vector>

#include "foreign_names.h"
#include "interaction/view_command_handlers.h"
#include "mouse_harness.h"

namespace vp::test {
namespace {

class DroppedNames : public MouseHarness {
protected:
    std::shared_ptr<void> commands_ = view_install_commands(prog());

    // Drops the files on the view's client as the desktop does.
    void drop(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        const QPointF at(200, 200);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(client(), &enter);
        QDropEvent e(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(client(), &e);
    }
};

TEST_F(DroppedNames, AFileNamedOutsideAsciiIsKeptAsTheDocumentStoresItOrRefusedWithANote) {
    show();
    struct Case {
        const char* what;
        QString file;
        std::optional<QString> label;  // nothing: the document's text cannot hold the base name
    };
    std::vector<Case> cases;
    for (const ForeignName& c : foreign_names)
        cases.push_back({c.what, home_.path() + '/' + c.folder + '/' + c.stem + ".txt",
                         c.storable ? std::optional<QString>(c.stem) : std::nullopt});
    // A folder Windows-1252 cannot hold, a file name it can: the object
    // keeps the whole name in UTF-8, its label the base name in lower case.
    cases.push_back(
        {"a Polish folder", home_.path() + QStringLiteral(u"/Michał/Café plan.txt"), QStringLiteral(u"café plan")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put_file(c.file);
        prog().doc.j.clear();
        boxes().shown.clear();
        drop({QUrl::fromLocalFile(c.file)});
        if (!c.label) {
            EXPECT_EQ(prog().doc.j.size(), 0u);
            ASSERT_EQ(boxes().shown.size(), 1u);
            EXPECT_TRUE(boxes().shown.front().utf8);
            const QString note = from_utf8(boxes().shown.front().text);
            EXPECT_TRUE(note.contains(c.file)) << boxes().shown.front().text;
            EXPECT_TRUE(note.contains(QStringLiteral("Windows-1252"))) << boxes().shown.front().text;
            continue;
        }
        // The object opens the file as the document stores its name (in
        // Windows-1252 where that holds it, else in UTF-8); its label is
        // the file's base name.
        ASSERT_EQ(prog().doc.j.size(), 1u);
        const JRec made = *prog().doc.j.first();
        EXPECT_EQ(path_from_stored(made.ext), path_from_qstring(c.file));
        EXPECT_EQ(made.id_text, from_qstring(*c.label));
        EXPECT_TRUE(boxes().shown.empty()) << boxes().texts().front();
    }
}

}  // namespace
}  // namespace vp::test

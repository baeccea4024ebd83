// Files dropped on the view whose names hold characters outside ASCII: the
// objects made keep the names as the document stores them (Windows-1252);
// a name the document cannot hold makes no object and is said so, never
// kept with "?" in it.
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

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
    for (const ForeignName& c : foreign_names) {
        SCOPED_TRACE(c.what);
        const QString file = home_.path() + '/' + c.folder + '/' + c.stem + ".txt";
        put_file(file);
        prog().doc.j.clear();
        boxes().shown.clear();
        drop({QUrl::fromLocalFile(file)});
        if (!c.storable) {
            EXPECT_EQ(prog().doc.j.size(), 0u);
            ASSERT_EQ(boxes().shown.size(), 1u);
            EXPECT_TRUE(boxes().shown.front().utf8);
            const QString note = from_utf8(boxes().shown.front().text);
            EXPECT_TRUE(note.contains(file)) << boxes().shown.front().text;
            EXPECT_TRUE(note.contains(QStringLiteral("Windows-1252"))) << boxes().shown.front().text;
            continue;
        }
        // The object opens the file as the document stores its name; its
        // label is the file's base name.
        ASSERT_EQ(prog().doc.j.size(), 1u);
        const JRec made = *prog().doc.j.first();
        EXPECT_EQ(made.ext, stored_name(c, file));
        EXPECT_EQ(made.id_text, from_qstring(c.stem));
        EXPECT_TRUE(boxes().shown.empty()) << boxes().texts().front();
    }
}

}  // namespace
}  // namespace vp::test

// The started program on a generated labelled diagram, for the benchmarks
// that measure what the user waits for: box objects (shape 161) labelled
// "Object N" on a square grid of one level around the origin, 200 units
// apart, a link from every object to the next (the last to the first) and
// a rounded rectangle around every tenth object, opened in a main window of
// 1280 x 800 pixels (offscreen) with a program folder of its own; or the
// same window on a document given as text.
#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "app/main_window.h"
#include "app/program.h"
#include "files/file_io.h"
#include "files/open.h"
#include "formats/codec.h"
#include "formats/facts.h"
#include "platform/message_box.h"
#include "store/params.h"
#include "store/records.h"
#include "util/format.h"
#include "view/view_widget.h"
#include "view/view_events.h"

namespace vp::bench {

inline constexpr int32_t grid_spacing = 200;

// The place of the grid's object number i (from 0) in a grid of that many.
inline std::pair<int32_t, int32_t> grid_place(int objects, int i) {
    const int side = int(std::ceil(std::sqrt(double(objects))));
    return std::pair{(i % side - side / 2) * grid_spacing, (i / side - side / 2) * grid_spacing};
}

// What a variant of the grid changes: each object as it is written (by its
// number from 0), and the level of each rounded rectangle (by its number).
struct GridVariant {
    std::function<void(int, JRec&)> object = [](int, JRec&) {};
    std::function<int32_t(int)> shape_level = [](int) { return 1; };
};

// The document text of the grid of that many objects.
inline std::string grid_document(int objects, const GridVariant& variant = {}) {
    std::string text = util_format(new_document_template, {format_release_current});
    for (int i = 0; i < objects; ++i) {
        JRec j;
        j.id = uint16_t(i + 1);
        j.id_text = "Object " + std::to_string(i + 1);
        j.level = 1;
        std::tie(j.x, j.y) = grid_place(objects, i);
        j.colour = 14;
        j.shape = 161;
        j.size = 15;
        variant.object(i, j);
        text += "\n" + fact_to_line(j);
    }
    for (int i = 0; i < objects; ++i)
        text += "\n" + fact_to_line(BRec{uint16_t(i + 1), uint16_t((i + 1) % objects + 1), 0, 0, 0, 0, ""});
    for (int i = 0; i < objects / 10; ++i) {
        const auto [x, y] = grid_place(objects, i * 10);
        text += "\n" + fact_to_line(SRec{uint16_t(i + 1), 2, variant.shape_level(i), 0, 0, x - 110, y + 60, x + 110, y - 60});
    }
    return text + "\n";
}

// The text of a document to start on.
struct DocumentText {
    std::string text;
};

// The program started on the grid of that many objects, or on a document
// of that text, its first paint done.
class StartedDiagram {
public:
    explicit StartedDiagram(int objects) : StartedDiagram(DocumentText{grid_document(objects)}) {}
    explicit StartedDiagram(const DocumentText& document) {
        qputenv("VORNPAD_HOME", home_.path().toLocal8Bit());
        Program& p = scope_.get();
        p.program_dir = path_from_qstring(home_.path());
        install_recording_message_boxes();
        file_write_whole_text(path("index.vrn"), util_format(new_document_template, {format_release_current}));
        file_write_whole_text(path("diagram.vrn"), document.text);
        MainWindowOptions options;
        options.dde_folder = path_from_qstring(runtime_.path());
        window_ = std::make_unique<MainWindow>(p, options);
        window_->create();
        window_->resize(1280, 800);
        window_->show();
        file_open_document(p, path("diagram.vrn"));
        QApplication::processEvents();
    }
    Program& prog() { return scope_.get(); }
    MainWindow& window() { return *window_; }
    // The view's client area and its middle.
    QWidget& client() { return *dynamic_cast<ViewWidget*>(view_get_view_inst(prog()))->client(); }
    QPoint middle() { return QPoint(client().width() / 2, client().height() / 2); }
    // The repaint the last step asked for, then the events it left.
    void settle() {
        client().repaint();
        QApplication::processEvents();
    }
    // One notch of Ctrl+wheel over the middle of the view, in or out, as a
    // Qt wheel event, then settle().
    void wheel(bool in) {
        const QPointF at(middle());
        QWheelEvent e(at, client().mapToGlobal(at), QPoint(), QPoint(0, in ? 120 : -120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&client(), &e);
        settle();
    }
    // A file of the program folder.
    std::string path(const std::string& name) const { return path_from_qstring(home_.filePath(to_qstring(name))); }

private:
    QTemporaryDir home_;
    QTemporaryDir runtime_;
    ProgramScope scope_;
    std::unique_ptr<MainWindow> window_;
};

}  // namespace vp::bench

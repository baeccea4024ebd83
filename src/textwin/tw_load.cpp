#include "textwin/tw_load.h"

#include <QApplication>
#include <QProgressBar>
#include <QProgressDialog>

#include <algorithm>

#include "files/file_io.h"
#include "textwin/context.h"
#include "textwin/hyper_editor.h"
#include "textwin/hypertext.h"

namespace vp {

namespace {

// The pieces a text goes in by: small enough that a turn comes soon after
// its stretch is over.
constexpr size_t piece_bytes = size_t(64) << 10;
// The box's bar counts in thousandths of the load.
constexpr int bar_steps = 1000;
// A name longer than this is shortened in the box.
constexpr qsizetype name_shown_chars = 120;

}  // namespace

TextLoad::TextLoad(TextwinContext& p, QWidget* parent, const QString& name, const QString& doing)
    : p_(p), parent_(parent), name_(name.size() > name_shown_chars ? name.left(name_shown_chars) + QStringLiteral("...") : name),
      doing_(doing) {
    started_.start();
    stretch_.start();
}

TextLoad::~TextLoad() { done(); }

void TextLoad::done() {
    if (!box_) return;
    box_.reset();
    bar_ = nullptr;
    QApplication::restoreOverrideCursor();
}

void TextLoad::show_box() {
    box_ = std::make_unique<QProgressDialog>(parent_);
    box_->setWindowTitle(doing_);
    box_->setLabelText(doing_ + QStringLiteral(" ") + name_);
    box_->setCancelButtonText(QStringLiteral("Cancel"));
    // The bar is set here directly: the box's own setValue would let every
    // event run, another program's requests among them.
    bar_ = new QProgressBar;
    bar_->setRange(0, bar_steps);
    box_->setBar(bar_);
    box_->setAutoClose(false);
    box_->setAutoReset(false);
    box_->setWindowModality(Qt::ApplicationModal);
    // Esc rejects the box as a dialog, where its shortcut does not take it
    // first: that stops the load too.
    QObject::connect(box_.get(), &QDialog::rejected, box_.get(), &QProgressDialog::cancel);
    box_->show();
    // The box answers the pointer as usual; the wait cursor comes back
    // with it gone.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
}

bool TextLoad::turn(double done) {
    if (stopped_) return false;
    if (stretch_.elapsed() < p_.textwin.load_turn_ms) return true;
    if (window_ && !window_->isVisible()) {
        window_->setAttribute(Qt::WA_ShowWithoutActivating);
        window_->show();
    }
    if (!box_ && started_.elapsed() >= p_.textwin.load_box_after_ms) show_box();
    if (box_) {
        bar_->setValue(std::clamp(int(done * bar_steps), 0, bar_steps));
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
        stopped_ = box_->wasCanceled();
    } else {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    }
    stretch_.restart();
    return !stopped_;
}

std::optional<bool> tw_fill_editor(HyperEditor& ed, std::string_view stored, TextLoad& load, double from) {
    ed.begin_fill(stored);
    bool repaired = false;
    for (size_t at = 0; at < stored.size();) {
        const size_t end = hyper_cut(stored, at, at + piece_bytes, ed.utf8());
        repaired = ed.add_stored(stored.substr(at, end - at)) || repaired;
        at = end;
        if (!load.turn(from + (1 - from) * double(at) / double(stored.size()))) {
            ed.end_fill();
            return std::nullopt;
        }
    }
    ed.end_fill();
    return repaired;
}

std::optional<std::string> tw_read_file(const std::string& name, TextLoad& load, double until) {
    return file_read_text_file(name, [&](uint64_t read, uint64_t size) {
        return load.turn(size ? until * double(std::min(read, size)) / double(size) : until);
    });
}

}  // namespace vp

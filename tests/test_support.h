// Helpers shared by the test programs above the platform.
#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

#include "fakes/stand_ins.h"
#include "formats/codec.h"
#include "platform/message_box.h"
#include "util/context.h"

namespace vp::test {

// A fresh context for each test, made by a scope that makes it the running
// one (Scope::get() answers it), with its own empty program directory.
// Message boxes are recorded instead of shown, so that no test blocks on one.
template <class Scope>
class ScopedTest : public ::testing::Test {
protected:
    ScopedTest() : boxes_(install_recording_message_boxes()) {
        prog().program_dir = from_qstring(home_.path());
        qputenv("VORNPAD_HOME", home_.path().toLocal8Bit());
    }
    auto& prog() { return scope_.get(); }
    RecordingMessageBoxes& boxes() { return boxes_; }
    std::string path(const std::string& name) const { return from_qstring(home_.path()) + "/" + name; }

    QTemporaryDir home_;
    Scope scope_;
    RecordingMessageBoxes& boxes_;
};

// The tests of one layer: the layer's own context, without the layers above,
// its slots filled with stand-ins (fakes/stand_ins.h).
template <class Context>
using ContextTest = ScopedTest<FilledContext<Context>>;

}  // namespace vp::test

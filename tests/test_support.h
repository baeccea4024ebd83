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
        prog().program_dir = path_from_qstring(home_.path());
        qputenv("VORNPAD_HOME", home_.path().toLocal8Bit());
    }
    auto& prog() { return scope_.get(); }
    RecordingMessageBoxes& boxes() { return boxes_; }
    std::string path(const std::string& name) const { return path_from_qstring(home_.path()) + "/" + name; }

    QTemporaryDir home_;
    Scope scope_;
    RecordingMessageBoxes& boxes_;
};

// Puts a test's fake into a service slot for the guard's life; the slot
// then holds again what it held (the program's own part, or the stand-in),
// so that no slot is left empty or holding a fake that is gone.
template <class T>
class ScopedSlot {
public:
    ScopedSlot(T*& slot, T* fake) : slot_(slot), held_(slot) { slot = fake; }
    ~ScopedSlot() { slot_ = held_; }
    ScopedSlot(const ScopedSlot&) = delete;
    ScopedSlot& operator=(const ScopedSlot&) = delete;

private:
    T*& slot_;
    T* held_;
};

// The tests of one layer: the layer's own context, without the layers above,
// its slots filled with stand-ins (fakes/stand_ins.h).
template <class Context>
using ContextTest = ScopedTest<FilledContext<Context>>;

}  // namespace vp::test

// Helpers shared by the test programs.
#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

#include "app/program.h"
#include "platform/codec.h"
#include "platform/message_box.h"

namespace vp::test {

// A fresh Program for each test, with its own empty program directory.
// Message boxes are recorded instead of shown, so that no test blocks on one.
class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() : boxes_(install_recording_message_boxes()) {
        prog().program_dir = from_qstring(home_.path());
        qputenv("VORNPAD_HOME", home_.path().toLocal8Bit());
    }
    Program& prog() { return scope_.get(); }
    RecordingMessageBoxes& boxes() { return boxes_; }
    std::string path(const std::string& name) const { return from_qstring(home_.path()) + "/" + name; }

    QTemporaryDir home_;
    ProgramScope scope_;
    RecordingMessageBoxes& boxes_;
};

}  // namespace vp::test

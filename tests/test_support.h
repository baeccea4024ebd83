// Helpers shared by the test programs.
#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

#include "app/program.h"
#include "platform/codec.h"

namespace vp::test {

// A fresh Program for each test, with its own empty program directory.
class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() {
        prog().program_dir = from_qstring(home_.path());
        qputenv("VORNPAD_HOME", home_.path().toLocal8Bit());
    }
    Program& prog() { return scope_.get(); }
    std::string path(const std::string& name) const { return from_qstring(home_.path()) + "/" + name; }

    QTemporaryDir home_;
    ProgramScope scope_;
};

}  // namespace vp::test

// A fixture for the tests of the platform's services: a program directory of
// its own and a slot for the message boxes, as a running program gives them.
#pragma once

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "platform/message_box.h"

namespace vp::test {

class PlatformTest : public ::testing::Test {
protected:
    struct Running {
        std::unique_ptr<MessageBoxes> message_boxes;
    };
    PlatformTest() : previous_boxes_(msgbox_set_presenter_slot(&running_.message_boxes)) {
        qputenv("VORNPAD_HOME", home_.path().toLocal8Bit());
        install_recording_message_boxes();
    }
    ~PlatformTest() override { msgbox_set_presenter_slot(previous_boxes_); }
    Running& prog() { return running_; }

    QTemporaryDir home_;
    Running running_;
    std::unique_ptr<MessageBoxes>* previous_boxes_;
};

}  // namespace vp::test

/*
 * Tests how a sound name is sorted into a beep, a wave file or another medium, and which failures
 * reach the user. Recording message boxes take the place of real ones, so the playing tests read
 * from their list whether an error was shown. Wave files that fail stay silent, while a medium
 * that fails gives one message.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/message_box.h"
#include "test_support.h"
#include "util/context.h"
#include "util/sound.h"

namespace vp {
namespace {

class SoundTest : public test::ContextTest<UtilContext> {};

// Media is what remains when nothing else fits: "question" misses the beep by its case, and "wav"
// alone does not count as a wave ending.
TEST(SoundKinds, BeepNamesAreExactWaveEndingIsAnyCase) {
    struct Case { const char* name; SoundKind kind; };
    const Case cases[] = {
        {"Critical Stop", SoundKind::beep_critical_stop},
        {"Exclamation", SoundKind::beep_exclamation},
        {"Asterisk", SoundKind::beep_asterisk},
        {"Question", SoundKind::beep_question},
        {"question", SoundKind::media},
        {"Ding.WAV", SoundKind::wave},
        {"c:\\win95b\\error.wav", SoundKind::wave},
        {"tune.mid", SoundKind::media},
        {"wav", SoundKind::media},
        {"", SoundKind::media},
    };
    for (const Case& c : cases) EXPECT_EQ(util_sound_kind(c.name), c.kind) << c.name;
}

TEST_F(SoundTest, MissingWaveFileIsSilent) {
    RecordingMessageBoxes& boxes = install_recording_message_boxes();
    util_play_sound(path("missing.wav"));
    util_play_sound(path("Missing.WAV"));
    util_beep_error();
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SoundTest, UnplayableWaveFileIsSilent) {
    RecordingMessageBoxes& boxes = install_recording_message_boxes();
    QFile f(QString::fromStdString(path("broken.wav")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a wave file");
    f.close();
    util_play_sound(path("broken.wav"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SoundTest, MissingMediumIsReported) {
    RecordingMessageBoxes& boxes = install_recording_message_boxes();
    util_play_sound(path("missing.mid"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    // rfind with position 0 can match only at the start, so this checks that the text begins with
    // the prefix.
    EXPECT_EQ(boxes.shown[0].text.rfind("MCI error: ", 0), 0u) << boxes.shown[0].text;
    EXPECT_NE(boxes.shown[0].text.find("missing.mid"), std::string::npos);
}

TEST_F(SoundTest, LowerCaseBeepNameIsAMedium) {
    RecordingMessageBoxes& boxes = install_recording_message_boxes();
    // The beep goes first and must add no box, so the one box counted afterwards belongs to the
    // lower-case name.
    util_play_sound("Question");
    EXPECT_TRUE(boxes.shown.empty());
    util_play_sound("question");
    EXPECT_EQ(boxes.shown.size(), 1u);
}

}  // namespace
}  // namespace vp

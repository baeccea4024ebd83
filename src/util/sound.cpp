/*
 * Turns a sound name into a kind and sends it to the matching platform call: beep, wave file or
 * background medium. Only the medium gets a failure callback, so the outcome of the other two is
 * not reported here.
 */
#include "util/sound.h"

#include <string>

#include "platform/sound.h"
#include "util/context.h"
#include "util/errors.h"
#include "util/strings.h"
#include "formats/codec.h"

namespace vp {

namespace {

bool ends_with_wav(std::string_view name) { return ascii_lower(name).ends_with(".wav"); }

void report_media_error(const std::string& reason) {
    // A medium may fail after the program that started it has ended.
    if (!util_has_context()) return;
    dlgs_error_utf8("MCI error: %s", reason, 0);
}

}  // namespace

// Beep names are compared first and in full, so "question" becomes a medium and "Question.wav" a
// wave.
SoundKind util_sound_kind(std::string_view name) {
    if (name == "Critical Stop") return SoundKind::beep_critical_stop;
    if (name == "Exclamation") return SoundKind::beep_exclamation;
    if (name == "Asterisk") return SoundKind::beep_asterisk;
    if (name == "Question") return SoundKind::beep_question;
    if (ends_with_wav(name)) return SoundKind::wave;
    return SoundKind::media;
}

void util_play_sound(std::string_view name) {
    switch (util_sound_kind(name)) {
        case SoundKind::beep_critical_stop:
        case SoundKind::beep_exclamation:
        case SoundKind::beep_asterisk:
        // All four beep kinds end in the same call; their difference is not passed on.
        case SoundKind::beep_question: sound_beep(); return;
        case SoundKind::wave: sound_play_wave(name); return;
        case SoundKind::media: sound_play_media(name, report_media_error); return;
    }
}

void util_beep_error() { util_play_sound("c:\\win95b\\error.wav"); }

}  // namespace vp

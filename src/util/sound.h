// Sounds: the four system beeps, wave files played to their end, and other
// media started in the background. Names come from documents (object actions,
// the opening sound of a slide show); a name is only ever used as the name
// of a file to play, never as part of a command.
#pragma once

#include <string_view>

namespace vp {

enum class SoundKind {
    beep_critical_stop,  // "Critical Stop"
    beep_exclamation,    // "Exclamation"
    beep_asterisk,       // "Asterisk"
    beep_question,       // "Question"
    wave,                // a name ending in ".wav", in any case
    media,               // anything else: a medium to start
};

// What a sound name stands for. The four beep names compare exactly, case
// included; a ".wav" ending is recognised in any case.
SoundKind util_sound_kind(std::string_view name);

// Plays the sound a name stands for:
//   - a beep name gives the system beep;
//   - a wave file plays to its end before the call returns; a file that is
//     missing or cannot be played gives silence, and nothing is reported;
//   - any other medium starts playing and the call returns at once; a medium
//     that cannot be played is reported in the error box as "MCI error: "
//     followed by the reason.
// Files keep the case of their names (file names are case-sensitive here);
// a name is held as UTF-8 (formats/codec.h).
void util_play_sound(std::string_view name);

// The fixed error sound: the wave file "c:\win95b\error.wav", silent where
// there is no such file.
void util_beep_error();

}  // namespace vp

// Sound output on Qt Multimedia: the desktop's alert sound, wave files
// played to their end, and other media started in the background. Names are
// only ever used as names of files to play, never as part of a command; they
// are names of the system, held as UTF-8 (formats/codec.h), and in names
// from documents a backslash separates folders. A report is UTF-8 too. Which name stands for
// which sound, and how a failure is reported, is the caller's (util/sound.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vp {

// The desktop's alert sound; nothing without a GUI application.
void sound_beep();

// Plays the wave file to its end before returning. A file that is missing or
// cannot be played, and a machine without audio output, give silence.
void sound_play_wave(std::string_view name);

// Starts playing the medium and returns at once. A medium that cannot be
// played is reported through report with the reason: at once when the file
// cannot be found or no audio output exists, later (while the event loop
// runs) when the player fails.
void sound_play_media(std::string_view name, std::function<void(const std::string&)> report);

}  // namespace vp

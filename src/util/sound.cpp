#include "util/sound.h"

#include <QApplication>
#include <QAudioOutput>
#include <QEventLoop>
#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <string>

#include "app/program.h"
#include "platform/codec.h"
#include "util/errors.h"
#include "util/strings.h"

namespace vp {

namespace {

// A wave file that never reports its end (a stalled audio device) does not
// keep the caller waiting for ever: the wait ends this long after the end of
// the sound, or after this long when its length never becomes known.
constexpr int wave_grace_ms = 2000;
constexpr int wave_load_limit_ms = 10000;

bool ends_with_wav(std::string_view name) { return util_ascii_lower(name).ends_with(".wav"); }

// The file a sound name names; in names from documents a backslash
// separates folders.
QString sound_file_path(std::string_view name) {
    QString path = to_qstring(name);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

// Without an audio device there is nothing to play on (and some media
// backends fail badly when asked to).
bool have_audio_output() { return !QMediaDevices::defaultAudioOutput().isNull(); }

bool playable_file(const QString& path) {
    QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

void report_media_error(const std::string& reason) {
    // A medium may fail after the program that started it has ended.
    if (!has_program()) return;
    dlgs_error("MCI error: %s", reason, 0);
}

void play_wave(std::string_view name) {
    if (!QCoreApplication::instance()) return;
    QString path = sound_file_path(name);
    if (!playable_file(path) || !have_audio_output()) return;

    QMediaPlayer player;
    QAudioOutput output;
    player.setAudioOutput(&output);
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::EndOfMedia || s == QMediaPlayer::InvalidMedia) loop.quit();
    });
    QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop, [&] { loop.quit(); });
    QObject::connect(&player, &QMediaPlayer::playbackStateChanged, &loop, [&](QMediaPlayer::PlaybackState s) {
        if (s == QMediaPlayer::StoppedState) loop.quit();
    });
    QObject::connect(&player, &QMediaPlayer::durationChanged, &guard, [&](qint64 ms) {
        if (ms > 0) guard.start(static_cast<int>(std::min<qint64>(ms, 3600000)) + wave_grace_ms);
    });

    player.setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    if (player.error() != QMediaPlayer::NoError) return;
    guard.start(wave_load_limit_ms);
    player.play();
    if (player.error() != QMediaPlayer::NoError) return;
    if (player.playbackState() == QMediaPlayer::StoppedState &&
        player.mediaStatus() == QMediaPlayer::EndOfMedia) return;
    loop.exec();
}

void play_media(std::string_view name) {
    QString path = sound_file_path(name);
    if (!playable_file(path)) {
        report_media_error("The specified file cannot be found or opened: " + std::string(name));
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    if (!have_audio_output()) {
        report_media_error("No sound output device is available to play " + std::string(name));
        return;
    }

    // The player lives until its medium has ended or failed, then removes
    // itself; the caller goes on at once.
    auto* player = new QMediaPlayer(app);
    auto* output = new QAudioOutput(player);
    player->setAudioOutput(output);
    QObject::connect(player, &QMediaPlayer::errorOccurred, player,
                     [player](QMediaPlayer::Error, const QString& text) {
                         player->disconnect();
                         player->deleteLater();
                         report_media_error(from_qstring(text));
                     });
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, [player](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::EndOfMedia) {
            player->disconnect();
            player->deleteLater();
        }
    });
    player->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    player->play();
}

}  // namespace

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
        case SoundKind::beep_question:
            // The desktop offers one alert sound for every kind of beep.
            if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
            return;
        case SoundKind::wave: play_wave(name); return;
        case SoundKind::media: play_media(name); return;
    }
}

void util_beep_error() { util_play_sound("c:\\win95b\\error.wav"); }

}  // namespace vp

#include "platform/sound.h"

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

#include "formats/codec.h"

namespace vp {

namespace {

// A wave file that never reports its end (a stalled audio device) does not
// keep the caller waiting for ever: the wait ends this long after the end of
// the sound, or after this long when its length never becomes known.
constexpr int wave_grace_ms = 2000;
constexpr int wave_load_limit_ms = 10000;

// The file a sound name names; in names from documents a backslash
// separates folders.
QString sound_file_path(std::string_view name) {
    QString path = path_to_qstring(name);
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

}  // namespace

void sound_play_wave(std::string_view name) {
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

void sound_play_media(std::string_view name, std::function<void(const std::string&)> report) {
    QString path = sound_file_path(name);
    if (!playable_file(path)) {
        report("The specified file cannot be found or opened: " + std::string(name));
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    if (!have_audio_output()) {
        report("No sound output device is available to play " + std::string(name));
        return;
    }

    // The player lives until its medium has ended or failed, then removes
    // itself; the caller goes on at once.
    auto* player = new QMediaPlayer(app);
    auto* output = new QAudioOutput(player);
    player->setAudioOutput(output);
    QObject::connect(player, &QMediaPlayer::errorOccurred, player,
                     [player, report](QMediaPlayer::Error, const QString& text) {
                         player->disconnect();
                         player->deleteLater();
                         report(to_utf8(text));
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

void sound_beep() {
    // The desktop offers one alert sound for every kind of beep.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

}  // namespace vp

#include "services/Services.h"

#include <QAudioOutput>
#include <QAudioSink>
#include <QBuffer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QtMath>

namespace zt {

namespace {

// A sound that never reports its end must not hold the program: waiting ends after this.
constexpr int kLongestWaitMs = 5 * 60 * 1000;
constexpr int kToneRate = 22050;

bool haveOutput()
{
    // Asked first: without a sound server some of the players never finish.
    return !QMediaDevices::audioOutputs().isEmpty();
}

QByteArray sineWave(int frequency, int milliseconds)
{
    const int samples = kToneRate * milliseconds / 1000;
    QByteArray pcm(samples * int(sizeof(qint16)), Qt::Uninitialized);
    auto *out = reinterpret_cast<qint16 *>(pcm.data());
    for (int i = 0; i < samples; ++i)
        out[i] = qint16(12000 * qSin(2 * M_PI * frequency * i / kToneRate));
    return pcm;
}

} // namespace

bool MediaSounds::beep(int frequency, int milliseconds)
{
    if (!haveOutput() || frequency <= 0 || milliseconds <= 0)
        return false;
    QAudioFormat format;
    format.setSampleRate(kToneRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    QAudioSink sink(QMediaDevices::defaultAudioOutput(), format);
    QBuffer buffer;
    buffer.setData(sineWave(frequency, milliseconds));
    buffer.open(QIODevice::ReadOnly);
    // A speaker beep held the caller for its duration; the tone does too.
    QEventLoop loop;
    QObject::connect(&sink, &QAudioSink::stateChanged, &loop, [&](QAudio::State state) {
        if (state == QAudio::IdleState || state == QAudio::StoppedState)
            loop.quit();
    });
    QTimer::singleShot(milliseconds + 1000, &loop, &QEventLoop::quit);
    sink.start(&buffer);
    if (sink.error() != QAudio::NoError)
        return false;
    loop.exec();
    sink.stop();
    return true;
}

bool MediaSounds::systemSound(int kind)
{
    static const char *const kThemeSounds[]
        = {"bell", "dialog-information", "dialog-warning", "dialog-error", "dialog-question"};
    static const int kTones[] = {800, 1000, 600, 400, 1200};
    if (kind < 0 || kind > 4)
        kind = 0;
    const QString file = QStringLiteral("/usr/share/sounds/freedesktop/stereo/%1.oga")
                             .arg(QString::fromLatin1(kThemeSounds[kind]));
    if (QFileInfo(file).isFile())
        return playFile(file, false);
    return beep(kTones[kind], 150);
}

bool MediaSounds::playFile(const QString &path, bool wait)
{
    if (!haveOutput())
        return false;
    auto *player = new QMediaPlayer;
    player->setAudioOutput(new QAudioOutput(player));
    // The player frees itself when the sound has ended or cannot play.
    QObject::connect(
        player, &QMediaPlayer::mediaStatusChanged, player, [player](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::EndOfMedia || s == QMediaPlayer::InvalidMedia)
                player->deleteLater();
        });
    QObject::connect(player, &QMediaPlayer::errorOccurred, player, &QObject::deleteLater);
    QTimer::singleShot(kLongestWaitMs, player, &QObject::deleteLater);
    player->setSource(QUrl::fromLocalFile(path));
    if (!wait) {
        player->play();
        return true;
    }
    // Ends on the player's own news rather than on its deletion: a deletion asked for inside
    // this nested loop may only happen once the outer loop runs again.
    QEventLoop loop;
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, &loop, [&loop](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::EndOfMedia || s == QMediaPlayer::InvalidMedia)
            loop.quit();
    });
    QObject::connect(player, &QMediaPlayer::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(player, &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer::singleShot(kLongestWaitMs, &loop, &QEventLoop::quit);
    player->play();
    loop.exec();
    return true;
}

SoundPlayer *CreateMediaSounds()
{
    return new MediaSounds;
}

} // namespace zt

#pragma once

#include <QString>

namespace zt {

// The event sounds. Every call returns false when there was nothing to play the sound on,
// and never waits for a sound device that does not answer.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // A tone of this frequency (Hz) for this long (ms), in place of the PC speaker.
    virtual bool beep(int frequency, int milliseconds) = 0;
    // The desktop's sound of a kind: 0 default, 1 information, 2 warning, 3 error, 4 question.
    virtual bool systemSound(int kind) = 0;
    // A WAV or MP3 file; with `wait` the call returns after the sound has played.
    virtual bool playFile(const QString &path, bool wait) = 0;
};

// Through Qt Multimedia on the default audio output; without one it plays nothing. Tones are
// generated, system sounds come from the freedesktop sound theme when it is installed (a
// tone otherwise).
class MediaSoundPlayer final : public SoundPlayer {
public:
    bool beep(int frequency, int milliseconds) override;
    bool systemSound(int kind) override;
    bool playFile(const QString &path, bool wait) override;
};

// The player the program uses (not owned; nullptr restores the Qt Multimedia one).
SoundPlayer &soundPlayer();
void setSoundPlayer(SoundPlayer *player);

} // namespace zt

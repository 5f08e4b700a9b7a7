/*
 * Passes sound requests to a player from the service module, made at the first request, and lets
 * another player take its place.
 */
#include "platform/SoundPlayer.h"

#include "platform/ServiceModule.h"

#include <memory>

namespace zt {

namespace {
// The player from the service module, made on the first sound.
SoundPlayer *mediaPlayer()
{
    // Initialised once: if no player could be made, the null stays and later sounds return false
    // without another try. The player is deleted at exit.
    static const std::unique_ptr<SoundPlayer> player(Services() ? Services()->createSoundPlayer() : nullptr);
    return player.get();
}
} // namespace

bool MediaSoundPlayer::beep(int frequency, int milliseconds)
{
    SoundPlayer *p = mediaPlayer();
    return p && p->beep(frequency, milliseconds);
}

bool MediaSoundPlayer::systemSound(int kind)
{
    SoundPlayer *p = mediaPlayer();
    return p && p->systemSound(kind);
}

bool MediaSoundPlayer::playFile(const QString &path, bool wait)
{
    SoundPlayer *p = mediaPlayer();
    return p && p->playFile(path, wait);
}

namespace {
MediaSoundPlayer g_mediaPlayer;
SoundPlayer *g_player = &g_mediaPlayer;
} // namespace

SoundPlayer &soundPlayer()
{
    return *g_player;
}

void setSoundPlayer(SoundPlayer *player)
{
    g_player = player ? player : &g_mediaPlayer;
}

} // namespace zt

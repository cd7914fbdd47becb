// Sound through SDL2_mixer: one music stream and effects on mixing channels,
// effects decoded once and cached. Without an audio device it falls back to
// SDL's dummy driver, and failing that keeps quiet: sound never stops a game.
// While nothing plays for a while the device is closed (its thread would wake
// every buffer for nothing) and it opens again when a sound starts.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class SdlMixerAudioBackend : public AudioBackend {
public:
    SdlMixerAudioBackend();
    ~SdlMixerAudioBackend() override;

    void playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    void preloadEffect(const std::string& fullPath) override;
    // Answers the mixing channel, or -1 when it cannot play.
    int playEffect(const std::string& fullPath, bool loop) override;
    void stopAllEffects() override;
    void pauseAll() override;
    void resumeAll() override;

    // No device at all, not even the dummy one: every call is a no-op.
    bool isSilent() const { return !m_open; }
    // SDL's audio driver in use ("pulseaudio", "alsa", "dummy", ...), empty when silent.
    std::string getDriverName() const;
    size_t getCachedEffectCount() const { return m_chunks.size(); }
    // Closes the device when no effect and no music plays, paused ones
    // included; done by itself a short while after the last sound ended.
    void closeIfQuiet();
    bool isDeviceOpen() const;

private:
    bool openDevice();
    // Opens SDL_mixer on the audio subsystem, always with the same format.
    bool openMixer();
    // Opens the device again where it was closed for quiet; false when it cannot.
    bool ensureDevice();
    Mix_Chunk* chunkFor(const std::string& fullPath);

    // A device (or the dummy one) could be had; m_deviceOpen: it is open now.
    bool m_open = false;
    bool m_deviceOpen = false;
    Mix_Music* m_music = nullptr;
    // Asked for while silent, so isMusicPlaying still tells the truth about intent.
    bool m_silentMusic = false;
    std::unordered_map<std::string, Mix_Chunk*> m_chunks;
};

}  // namespace eng

#include "engine/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/Log.h"

namespace eng {

namespace {
constexpr int kChannels = 16;
}

SdlMixerAudioBackend::SdlMixerAudioBackend() {
    const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    const int got = Mix_Init(wanted);
    if (!(got & MIX_INIT_MP3)) warn("Audio: no mp3 decoder: %s", Mix_GetError());
    m_open = openDevice();
    if (m_open) Mix_AllocateChannels(kChannels);
}

bool SdlMixerAudioBackend::openDevice() {
    auto tryOpen = [] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    };
    if (tryOpen()) return true;
    warn("Audio: no sound device (%s), playing silently", SDL_GetError());
    // The dummy driver still decodes and times sounds, so music state stays real.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (tryOpen()) return true;
    warn("Audio: not even the dummy driver opened: %s", SDL_GetError());
    return false;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    if (m_open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& [path, chunk] : m_chunks) Mix_FreeChunk(chunk);
    m_chunks.clear();
    if (m_music) Mix_FreeMusic(m_music);
    if (m_open) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Mix_Quit();
}

std::string SdlMixerAudioBackend::getDriverName() const {
    if (!m_open) return {};
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

void SdlMixerAudioBackend::playMusic(const std::string& fullPath, bool loop) {
    stopMusic();
    if (fullPath.empty()) return;
    if (!m_open) {
        m_silentMusic = true;
        return;
    }
    m_music = Mix_LoadMUS(fullPath.c_str());
    if (!m_music) {
        warn("Audio: cannot load music %s: %s", fullPath.c_str(), Mix_GetError());
        return;
    }
    if (Mix_PlayMusic(m_music, loop ? -1 : 1) != 0) warn("Audio: cannot play %s: %s", fullPath.c_str(), Mix_GetError());
}

void SdlMixerAudioBackend::stopMusic() {
    m_silentMusic = false;
    if (!m_music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(m_music);
    m_music = nullptr;
}

bool SdlMixerAudioBackend::isMusicPlaying() const {
    if (!m_open) return m_silentMusic;
    return m_music && Mix_PlayingMusic() != 0;
}

Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& fullPath) {
    if (fullPath.empty() || !m_open) return nullptr;
    if (auto it = m_chunks.find(fullPath); it != m_chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    if (!chunk) {
        warn("Audio: cannot load effect %s: %s", fullPath.c_str(), Mix_GetError());
        return nullptr;
    }
    m_chunks.emplace(fullPath, chunk);
    return chunk;
}

void SdlMixerAudioBackend::preloadEffect(const std::string& fullPath) { chunkFor(fullPath); }

int SdlMixerAudioBackend::playEffect(const std::string& fullPath, bool loop) {
    Mix_Chunk* chunk = chunkFor(fullPath);
    if (!chunk) return -1;
    // All channels busy: a missed click is better than cutting one off.
    return Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
}

void SdlMixerAudioBackend::stopAllEffects() {
    if (m_open) Mix_HaltChannel(-1);
}

void SdlMixerAudioBackend::pauseAll() {
    if (!m_open) return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeAll() {
    if (!m_open) return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

}  // namespace eng

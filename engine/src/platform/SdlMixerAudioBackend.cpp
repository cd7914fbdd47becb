#include "engine/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/Log.h"

#include <atomic>
#include <mutex>

namespace eng {

namespace {
constexpr int kChannels = 16;
// A buffer of 46 ms: the audio thread wakes half as often as with 1024
// while the music plays, and a click still comes well within a frame or three.
constexpr int kFrequency = 44100, kSamples = 2048;
// How long the device stays open once everything went quiet, so a burst of
// effects does not open it for each one.
constexpr Uint32 kQuietMs = 2000;

// SDL_mixer is one per process, and its end-of-sound callbacks come from the
// audio thread without a context: the live backend and its lock are here.
std::recursive_mutex g_lock;
SdlMixerAudioBackend* g_live = nullptr;
std::atomic<Uint32> g_quietSince{0};
std::atomic<bool> g_timerPending{false};

Uint32 closeWhenQuiet(Uint32, void*);

void scheduleQuietCheck(Uint32 after) {
    if (!g_timerPending.exchange(true) && SDL_AddTimer(after, closeWhenQuiet, nullptr) == 0)
        g_timerPending = false;
}

// A sound ended (or was stopped): the device may close in a while.
void soundEnded() {
    g_quietSince = SDL_GetTicks();
    scheduleQuietCheck(kQuietMs);
}
void channelEnded(int) { soundEnded(); }

Uint32 closeWhenQuiet(Uint32, void*) {
    g_timerPending = false;
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    if (!g_live) return 0;
    const Uint32 quiet = SDL_GetTicks() - g_quietSince;
    if (quiet < kQuietMs)
        scheduleQuietCheck(kQuietMs - quiet);
    else
        g_live->closeIfQuiet();
    return 0;
}
}  // namespace

SdlMixerAudioBackend::SdlMixerAudioBackend() {
    const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    const int got = Mix_Init(wanted);
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    if (!(got & MIX_INIT_MP3)) warn("Audio: no mp3 decoder: %s", Mix_GetError());
    m_open = openDevice();
    if (m_open) {
        g_live = this;
        soundEnded();
    }
}

bool SdlMixerAudioBackend::openDevice() {
    auto tryOpen = [this] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (openMixer()) return true;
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

bool SdlMixerAudioBackend::openMixer() {
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kSamples) != 0) return false;
    Mix_AllocateChannels(kChannels);
    Mix_ChannelFinished(channelEnded);
    Mix_HookMusicFinished(soundEnded);
    m_deviceOpen = true;
    return true;
}

bool SdlMixerAudioBackend::ensureDevice() {
    if (!m_open) return false;
    if (m_deviceOpen) return true;
    // Opened again with the same format, so decoded effects still fit it.
    if (openMixer()) {
        // Whatever brought it back may play nothing after all.
        soundEnded();
        return true;
    }
    warn("Audio: cannot open the sound device again: %s", Mix_GetError());
    return false;
}

void SdlMixerAudioBackend::closeIfQuiet() {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    // Paused sounds count as playing: they must come back where they were.
    if (!m_deviceOpen || Mix_Playing(-1) != 0 || Mix_PlayingMusic() != 0) return;
    // Its audio thread wakes every buffer even when paused or silent.
    Mix_CloseAudio();
    m_deviceOpen = false;
}

bool SdlMixerAudioBackend::isDeviceOpen() const {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    return m_deviceOpen;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    if (g_live == this) g_live = nullptr;
    if (m_deviceOpen) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& [path, chunk] : m_chunks) Mix_FreeChunk(chunk);
    m_chunks.clear();
    if (m_music) Mix_FreeMusic(m_music);
    if (m_deviceOpen) Mix_CloseAudio();
    if (m_open) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Mix_Quit();
}

std::string SdlMixerAudioBackend::getDriverName() const {
    if (!m_open) return {};
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

void SdlMixerAudioBackend::playMusic(const std::string& fullPath, bool loop) {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    stopMusic();
    if (fullPath.empty()) return;
    if (!m_open) {
        m_silentMusic = true;
        return;
    }
    if (!ensureDevice()) return;
    m_music = Mix_LoadMUS(fullPath.c_str());
    if (!m_music) {
        warn("Audio: cannot load music %s: %s", fullPath.c_str(), Mix_GetError());
        return;
    }
    if (Mix_PlayMusic(m_music, loop ? -1 : 1) != 0) warn("Audio: cannot play %s: %s", fullPath.c_str(), Mix_GetError());
}

void SdlMixerAudioBackend::stopMusic() {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    m_silentMusic = false;
    if (!m_music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(m_music);
    m_music = nullptr;
}

bool SdlMixerAudioBackend::isMusicPlaying() const {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    if (!m_open) return m_silentMusic;
    return m_music && m_deviceOpen && Mix_PlayingMusic() != 0;
}

Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& fullPath) {
    if (fullPath.empty() || !m_open) return nullptr;
    if (auto it = m_chunks.find(fullPath); it != m_chunks.end()) return it->second;
    // Decoding converts to the device's format, which needs it open.
    if (!ensureDevice()) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    if (!chunk) {
        warn("Audio: cannot load effect %s: %s", fullPath.c_str(), Mix_GetError());
        return nullptr;
    }
    m_chunks.emplace(fullPath, chunk);
    return chunk;
}

void SdlMixerAudioBackend::preloadEffect(const std::string& fullPath) {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    chunkFor(fullPath);
}

int SdlMixerAudioBackend::playEffect(const std::string& fullPath, bool loop) {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    Mix_Chunk* chunk = chunkFor(fullPath);
    if (!chunk || !ensureDevice()) return -1;
    // All channels busy: a missed click is better than cutting one off.
    return Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
}

void SdlMixerAudioBackend::stopAllEffects() {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    if (m_deviceOpen) Mix_HaltChannel(-1);
}

void SdlMixerAudioBackend::pauseAll() {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    if (!m_deviceOpen) return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeAll() {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    if (!m_deviceOpen) return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

}  // namespace eng

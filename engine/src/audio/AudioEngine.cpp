/*
 * Gives the program one shared audio engine that passes sound requests to a replaceable backend. A
 * request is first logged in m_requests under the name as given; then any name is resolved to a
 * full path and handed on. The log therefore shows what was asked for even when a file is not
 * found or nothing is audible.
 */
#include "engine/Audio.h"
#include "engine/Resets.h"

#include "audio/HeadlessAudioBackend.h"
#include "engine/FileUtils.h"

namespace eng {
namespace {
AudioEngine* s_instance = nullptr;
const ResetRegistrar g_audioReset(
    "audio engine", [] { AudioEngine::reset(); }, reset_order::kEngine + 1,
    [] { return std::string(s_instance ? "created" : "none"); });
}  // namespace

AudioEngine::AudioEngine() : m_backend(std::make_unique<HeadlessAudioBackend>()) {}

AudioEngine* AudioEngine::getInstance() {
    if (!s_instance) s_instance = new AudioEngine();
    return s_instance;
}

void AudioEngine::reset() {
    // Pointers from an earlier getInstance call dangle after this; the next call builds a new
    // engine with an empty log and the headless backend.
    delete s_instance;
    s_instance = nullptr;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // A null argument falls back to the headless backend, so the calls below need no null check.
    m_backend = backend ? std::move(backend) : std::make_unique<HeadlessAudioBackend>();
}

void AudioEngine::record(Request::Kind kind, const std::string& name, bool loop) {
    m_requests.push_back(Request{kind, name, loop});
}

// An empty name stays empty without a lookup, so it is not logged as missing.
std::string AudioEngine::resolve(const std::string& name) {
    // fullPathForFilename logs the name when it finds nothing.
    return name.empty() ? std::string() : FileUtils::getInstance().fullPathForFilename(name);
}

void AudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
    record(Request::Kind::PlayMusic, name, loop);
    m_backend->playMusic(resolve(name), loop);
}

void AudioEngine::stopBackgroundMusic() {
    record(Request::Kind::StopMusic);
    m_backend->stopMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const { return m_backend->isMusicPlaying(); }

void AudioEngine::preloadEffect(const std::string& name) {
    record(Request::Kind::PreloadEffect, name);
    m_backend->preloadEffect(resolve(name));
}

int AudioEngine::playEffect(const std::string& name, bool loop) {
    record(Request::Kind::PlayEffect, name, loop);
    return m_backend->playEffect(resolve(name), loop);
}

void AudioEngine::stopAllEffects() {
    record(Request::Kind::StopAllEffects);
    m_backend->stopAllEffects();
}

void AudioEngine::pauseAll() {
    record(Request::Kind::PauseAll);
    m_backend->pauseAll();
}

void AudioEngine::resumeAll() {
    record(Request::Kind::ResumeAll);
    m_backend->resumeAll();
}

std::vector<std::string> AudioEngine::playedEffects() const {
    std::vector<std::string> names;
    // Names come out in call order, with repeats kept and preloads left out.
    for (const Request& r : m_requests) {
        if (r.kind == Request::Kind::PlayEffect) names.push_back(r.name);
    }
    return names;
}

}  // namespace eng

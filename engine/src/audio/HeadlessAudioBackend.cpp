#include "audio/HeadlessAudioBackend.h"

namespace eng {

// A file that was not found does not play, as with a real mixer.
void HeadlessAudioBackend::playMusic(const std::string& fullPath, bool) { m_musicPlaying = !fullPath.empty(); }

void HeadlessAudioBackend::stopMusic() { m_musicPlaying = false; }

bool HeadlessAudioBackend::isMusicPlaying() const { return m_musicPlaying; }

void HeadlessAudioBackend::preloadEffect(const std::string&) {}

int HeadlessAudioBackend::playEffect(const std::string& fullPath, bool) {
    return fullPath.empty() ? 0 : m_nextEffectId++;
}

void HeadlessAudioBackend::stopAllEffects() {}

}  // namespace eng

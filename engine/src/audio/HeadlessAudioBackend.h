// The backend when there is no sound device: plays nothing, but keeps the
// state a real mixer would report (music playing until stopped).
#pragma once

#include "engine/Audio.h"

namespace eng {

class HeadlessAudioBackend : public AudioBackend {
public:
    void playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    void preloadEffect(const std::string& fullPath) override;
    int playEffect(const std::string& fullPath, bool loop) override;
    void stopAllEffects() override;

private:
    bool m_musicPlaying = false;
    int m_nextEffectId = 1;
};

}  // namespace eng

#include "board/BoardSound.h"

#include <algorithm>
#include <string>

#include "board/KernelGame.h"
#include "engine/Audio.h"

void playBoardSound(const char* name) {
    if (KernelGame::sound_on) eng::AudioEngine::getInstance()->playEffect(name);
}

void playFallSound(int wave) {
    // Waves beyond the last shipped sound play the last one.
    constexpr int kLastFallSound = 15;
    playBoardSound(("fall_sound" + std::to_string(std::clamp(wave, 1, kLastFallSound)) + ".mp3").c_str());
}

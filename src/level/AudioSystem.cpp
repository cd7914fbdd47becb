#include "level/AudioSystem.h"

#include <algorithm>
#include <string>

#include "board/BoardSound.h"
#include "board/KernelGame.h"
#include "engine/Audio.h"

void AudioSystem::PlayfallTimeSound(int n) {
    // Waves beyond the last shipped sound play the last one.
    constexpr int kLastFallSound = 15;
    playBoardSound(("fall_sound" + std::to_string(std::clamp(n, 1, kLastFallSound)) + ".mp3").c_str());
}

void AudioSystem::PlayWinCompleteSound() { playBoardSound("WinComplete.mp3"); }

void AudioSystem::ShowWonderfulSound() { playBoardSound("Wonderful.mp3"); }

void AudioSystem::playGameMusic() {
    if (KernelGame::music_on) eng::AudioEngine::getInstance()->playBackgroundMusic("Game_bg.mp3", true);
}

void AudioSystem::stopMusic() { eng::AudioEngine::getInstance()->stopBackgroundMusic(); }

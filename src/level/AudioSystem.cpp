#include "level/AudioSystem.h"

#include <string>

#include "board/BoardSound.h"
#include "board/KernelGame.h"
#include "engine/Audio.h"

void AudioSystem::PlayfallTimeSound(int n) { playBoardSound(("fall_sound" + std::to_string(n) + ".mp3").c_str()); }

void AudioSystem::PlayWinCompleteSound() { playBoardSound("WinComplete.mp3"); }

void AudioSystem::ShowWonderfulSound() { playBoardSound("Wonderful.mp3"); }

void AudioSystem::playGameMusic() {
    if (KernelGame::music_on) eng::AudioEngine::getInstance()->playBackgroundMusic("Game_bg.mp3", true);
}

void AudioSystem::stopMusic() { eng::AudioEngine::getInstance()->stopBackgroundMusic(); }

/*
 * Passes effects to the board's sound helpers and music to the audio engine. KernelGame::music_on
 * is read only at the moment music is started; stopMusic stops it without looking at the switch.
 */
#include "level/AudioSystem.h"

#include "board/BoardSound.h"
#include "board/KernelGame.h"
#include "engine/Audio.h"

void AudioSystem::PlayfallTimeSound(int n) { playFallSound(n); }

void AudioSystem::PlayWinCompleteSound() { playBoardSound("WinComplete.mp3"); }

void AudioSystem::ShowWonderfulSound() { playBoardSound("Wonderful.mp3"); }

void AudioSystem::playGameMusic() {
    if (KernelGame::music_on) eng::AudioEngine::getInstance()->playBackgroundMusic("Game_bg.mp3", true);
}

void AudioSystem::playMenuMusic() {
    if (KernelGame::music_on) eng::AudioEngine::getInstance()->playBackgroundMusic("bgm.mp3", true);
}

void AudioSystem::stopMusic() { eng::AudioEngine::getInstance()->stopBackgroundMusic(); }

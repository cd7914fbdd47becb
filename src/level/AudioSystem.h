// The level's sounds. Effects play once and only while sounds are switched on
// (KernelGame::sound_on); the music loops and only while music is on
// (KernelGame::music_on).
#pragma once

class AudioSystem {
public:
    // The fall sound numbered by n, the clearing wave of the current move.
    static void PlayfallTimeSound(int n);
    static void PlayWinCompleteSound();
    static void ShowWonderfulSound();
    // "Game_bg.mp3", looping.
    static void playGameMusic();
    // "bgm.mp3", looping: the menus' and the world map's music.
    static void playMenuMusic();
    static void stopMusic();
};

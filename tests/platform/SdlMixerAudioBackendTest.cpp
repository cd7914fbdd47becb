/*
 * Drives the SDL_mixer audio backend against SDL's dummy driver, so no sound hardware is needed.
 * The fixture writes a small WAV and a small MP3, built in memory, to a temporary directory, and
 * each test plays them through a backend of its own. The tests follow music, effects and their
 * cache, bad files, an unknown driver, and the device closing when quiet and opening again. The
 * driver variable has to be set before a backend is built.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/SdlMixerAudioBackend.h"

namespace fs = std::filesystem;

namespace {

// Low byte first, as WAV files store their numbers, whatever the byte order of the machine.
void put16(std::vector<char>& b, uint16_t v) {
    b.push_back(char(v & 0xff));
    b.push_back(char(v >> 8));
}
void put32(std::vector<char>& b, uint32_t v) {
    put16(b, uint16_t(v & 0xffff));
    put16(b, uint16_t(v >> 16));
}

// A quarter second of a quiet square wave, 16-bit mono.
std::vector<char> makeWav() {
    // Integer division gives 5512 samples, or 11024 bytes of data.
    const uint32_t rate = 22050, samples = rate / 4;
    std::vector<char> b;
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(t[i]);
    };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, and the total is 11060.
    put32(b, 36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    put32(b, 16);
    put16(b, 1);
    put16(b, 1);
    put32(b, rate);
    // Bytes a second: 22050 samples of 2 bytes, or 44100.
    put32(b, rate * 2);
    put16(b, 2);
    put16(b, 16);
    tag("data");
    put32(b, samples * 2);
    // The sign flips every 50 samples, so a period is 100 samples, about 220 Hz. The cast keeps
    // the two's complement bits: -2000 is stored as 63536.
    for (uint32_t i = 0; i < samples; ++i) put16(b, uint16_t((i / 50) % 2 ? 2000 : -2000));
    return b;
}

// One second of MPEG-1 layer III silence: 128 kbit/s, 44.1 kHz, mono frames
// whose side information and data are all zero.
std::vector<char> makeMp3() {
    const size_t frameBytes = 144 * 128000 / 44100;  // 417, no padding
    std::vector<char> b;
    // A frame holds 1152 samples, so 40 of them make 46080, just over a second at 44.1 kHz.
    for (int f = 0; f < 40; ++f) {
        const char header[4] = {char(0xff), char(0xfb), char(0x90), char(0xc0)};
        b.insert(b.end(), header, header + 4);
        // The frame length counts the 4 header bytes, so only 413 zeros follow.
        b.insert(b.end(), frameBytes - 4, 0);
    }
    return b;
}

class SdlMixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string name = "osr-audio-";
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        name += std::to_string(getpid());
        dir = fs::temp_directory_path() / name;
        fs::create_directories(dir);
        write("click.wav", makeWav());
        write("bgm.mp3", makeMp3());
    }
    // Runs after the test body has ended and its local backend is gone, so the files are no longer
    // in use.
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& name, const std::vector<char>& bytes) {
        std::ofstream(dir / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    fs::path dir;
};

}  // namespace

TEST_F(SdlMixerAudioBackendTest, LoopingMp3MusicPlaysUntilStopped) {
    eng::SdlMixerAudioBackend audio;
    ASSERT_FALSE(audio.isSilent());
    EXPECT_EQ(audio.getDriverName(), "dummy");
    audio.playMusic(path("bgm.mp3"), true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseAll();
    audio.resumeAll();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(SdlMixerAudioBackendTest, EffectsAreDecodedOnceAndPlayOnChannels) {
    eng::SdlMixerAudioBackend audio;
    audio.preloadEffect(path("click.wav"));
    audio.preloadEffect(path("bgm.mp3"));
    EXPECT_EQ(audio.getCachedEffectCount(), 2u);
    const int first = audio.playEffect(path("click.wav"), false);
    // This one loops, so it can't end by itself before stopAllEffects is checked.
    const int second = audio.playEffect(path("click.wav"), true);
    EXPECT_GE(first, 0);
    EXPECT_GE(second, 0);
    EXPECT_NE(first, second);
    // Two plays of a preloaded file add no cache entry.
    EXPECT_EQ(audio.getCachedEffectCount(), 2u);
    audio.stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlMixerAudioBackendTest, MissingOrBrokenFilesAreQuietNoOps) {
    write("broken.mp3", std::vector<char>(100, 'x'));
    eng::SdlMixerAudioBackend audio;
    EXPECT_EQ(audio.playEffect("", false), -1);
    EXPECT_EQ(audio.playEffect(path("nope.wav"), false), -1);
    audio.playMusic(path("broken.mp3"), true);
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.playMusic("", true);
    EXPECT_FALSE(audio.isMusicPlaying());
    // Neither the empty path nor the absent file leaves an entry behind.
    EXPECT_EQ(audio.getCachedEffectCount(), 0u);
}

TEST_F(SdlMixerAudioBackendTest, NoDeviceAtAllStillNeverFails) {
    // A driver that does not exist: the backend falls back to the dummy one.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    eng::SdlMixerAudioBackend audio;
    audio.playMusic(path("bgm.mp3"), true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.playEffect(path("click.wav"), false);
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(SdlMixerAudioBackendTest, TheDeviceClosesWhileNothingPlaysAndOpensForTheNextSound) {
    eng::SdlMixerAudioBackend audio;
    ASSERT_TRUE(audio.isDeviceOpen());
    // Nothing played yet: it closes by itself a little later.
    for (int waited = 0; audio.isDeviceOpen() && waited < 5000; waited += 20) SDL_Delay(20);
    EXPECT_FALSE(audio.isDeviceOpen());

    // An effect and music bring it back at once; while either plays, paused
    // or not, it stays open and neither is cut.
    EXPECT_GE(audio.playEffect(path("click.wav"), true), 0);
    EXPECT_TRUE(audio.isDeviceOpen());
    audio.closeIfQuiet();
    EXPECT_TRUE(audio.isDeviceOpen());
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio.stopAllEffects();
    audio.playMusic(path("bgm.mp3"), true);
    audio.pauseAll();
    audio.closeIfQuiet();
    audio.resumeAll();
    EXPECT_TRUE(audio.isMusicPlaying());

    audio.stopMusic();
    // Effects were stopped earlier and music just now, so nothing holds the device open.
    audio.closeIfQuiet();
    EXPECT_FALSE(audio.isDeviceOpen());
    EXPECT_FALSE(audio.isMusicPlaying());
    // Effects decoded before it closed still play after it opens again.
    audio.preloadEffect(path("click.wav"));
    // A preload plays nothing, so the device may close here again and the next play has to work
    // regardless. The click was also played earlier, yet takes one cache entry.
    audio.closeIfQuiet();
    EXPECT_GE(audio.playEffect(path("click.wav"), false), 0);
    EXPECT_EQ(audio.getCachedEffectCount(), 1u);
    EXPECT_EQ(Mix_Playing(-1), 1);
}

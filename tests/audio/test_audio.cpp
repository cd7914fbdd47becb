// The audio engine as the game and its tests see it: every request recorded
// in order, names found through the resource lookup, the backend replaceable.
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "engine/Audio.h"
#include "engine/FileUtils.h"

using eng::AudioEngine;
using Kind = eng::AudioEngine::Request::Kind;

namespace {

// Ends in a slash so that a bare file name can be appended; the backend test builds its expected
// paths in the same way.
const std::string kAudioDir = std::string(OSR_FIXTURES_DIR) + "/audio/";

// Records what reaches the backend, to check the paths it is handed.
class SpyBackend : public eng::AudioBackend {
public:
    // The vector is borrowed: it has to outlive the engine's use of this backend, which the test
    // ends with reset() while the vector is still in scope.
    explicit SpyBackend(std::vector<std::string>* calls) : m_calls(calls) {}
    void playMusic(const std::string& p, bool loop) override { m_calls->push_back("music " + p + (loop ? " loop" : "")); }
    void stopMusic() override { m_calls->push_back("stop music"); }
    bool isMusicPlaying() const override { return true; }
    void preloadEffect(const std::string& p) override { m_calls->push_back("preload " + p); }
    // The loop flag is left out of the entry. The fixed 7 lets a test see that the engine hands
    // back the backend's id unchanged.
    int playEffect(const std::string& p, bool) override {
        m_calls->push_back("effect " + p);
        return 7;
    }
    void stopAllEffects() override { m_calls->push_back("stop effects"); }
    void pauseAll() override { m_calls->push_back("pause"); }
    void resumeAll() override { m_calls->push_back("resume"); }

private:
    std::vector<std::string>* m_calls;
};

class AudioTest : public EngineTest {
protected:
    // The base set-up goes first, then the lookup is pointed at the fixtures, so that a name such
    // as click.wav resolves to a file there.
    void SetUp() override {
        EngineTest::SetUp();
        eng::FileUtils::getInstance().setSearchPaths({kAudioDir});
    }
    // Looked up on each call, so a test that calls reset() midway holds no pointer from before it.
    AudioEngine* audio() { return AudioEngine::getInstance(); }
};

}  // namespace

TEST_F(AudioTest, RequestsAreRecordedInOrder) {
    audio()->preloadEffect("click.wav");
    audio()->playBackgroundMusic("theme.ogg");
    audio()->playEffect("click.wav");
    // A name that resolves to no file is recorded all the same: the log holds what was asked for,
    // not what was played.
    audio()->playEffect("missing.wav", true);
    audio()->pauseAll();
    audio()->resumeAll();
    audio()->stopAllEffects();
    // Passes the flag that the first call left out; the table below expects true there, the
    // default for music, and false here.
    audio()->playBackgroundMusic("theme.ogg", false);
    audio()->stopBackgroundMusic();

    struct Expected {
        Kind kind;
        std::string name;
        bool loop;
    };
    // Requests that concern no single file are expected with an empty name and a false loop flag.
    const Expected expected[] = {
        {Kind::PreloadEffect, "click.wav", false}, {Kind::PlayMusic, "theme.ogg", true},
        {Kind::PlayEffect, "click.wav", false},    {Kind::PlayEffect, "missing.wav", true},
        {Kind::PauseAll, "", false},               {Kind::ResumeAll, "", false},
        {Kind::StopAllEffects, "", false},         {Kind::PlayMusic, "theme.ogg", false},
        {Kind::StopMusic, "", false},
    };
    const auto& requests = audio()->getRequests();
    // Fatal on purpose: the loop below runs to requests.size() and would read past the end of
    // expected if the engine had recorded more.
    ASSERT_EQ(requests.size(), std::size(expected));
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(requests[i].kind, expected[i].kind);
        EXPECT_EQ(requests[i].name, expected[i].name);
        EXPECT_EQ(requests[i].loop, expected[i].loop);
    }
    // Drawn from the play requests alone: the preload of click.wav adds no second entry, while the
    // missing file is listed.
    EXPECT_EQ(audio()->playedEffects(), (std::vector<std::string>{"click.wav", "missing.wav"}));
    audio()->clearRequests();
    EXPECT_TRUE(audio()->getRequests().empty());
    EXPECT_TRUE(audio()->playedEffects().empty());
}

TEST_F(AudioTest, HeadlessBackendKeepsAMixersState) {
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->playBackgroundMusic("theme.ogg");
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());

    // Playing one file twice gives two ids, so each sound can be told apart; ids are positive
    // because 0 is the answer for a failed play.
    const int first = audio()->playEffect("click.wav");
    const int second = audio()->playEffect("click.wav");
    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);

    // A missing file plays nothing, and says which file in the log.
    clearLog();
    EXPECT_EQ(audio()->playEffect("missing.wav"), 0);
    audio()->playBackgroundMusic("missing.ogg");
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // Two failed requests, one line each, counted from the clearLog() above. Fatal, because the
    // next checks index both lines.
    ASSERT_EQ(logLines().size(), 2u);
    EXPECT_NE(logLines()[0].find("missing.wav"), std::string::npos) << logLines()[0];
    EXPECT_NE(logLines()[1].find("missing.ogg"), std::string::npos) << logLines()[1];
}

TEST_F(AudioTest, BackendReceivesFullPathsUntilReset) {
    std::vector<std::string> calls;
    // The engine takes over the spy, but the call list stays with the test and can be read after
    // the spy is gone.
    audio()->setBackend(std::make_unique<SpyBackend>(&calls));
    audio()->playBackgroundMusic("theme.ogg");
    audio()->preloadEffect("click.wav");
    EXPECT_EQ(audio()->playEffect("click.wav"), 7);
    // The failed lookup still reaches the backend, with an empty path: hence the bare "effect "
    // entry in the expected list.
    audio()->playEffect("missing.wav");
    audio()->pauseAll();
    audio()->resumeAll();
    audio()->stopAllEffects();
    audio()->stopBackgroundMusic();
    EXPECT_EQ(calls, (std::vector<std::string>{"music " + kAudioDir + "theme.ogg loop",
                                               "preload " + kAudioDir + "click.wav",
                                               "effect " + kAudioDir + "click.wav", "effect ", "pause",
                                               "resume", "stop effects", "stop music"}));

    // reset() brings back the recording headless backend with an empty log.
    AudioEngine::reset();
    // Emptied after the reset, so calls made during it do not count and a later entry could come
    // from the new effect alone.
    calls.clear();
    EXPECT_TRUE(audio()->getRequests().empty());
    // The spy answers true to this question at all times, so false also shows that it has been
    // replaced.
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->playEffect("click.wav");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(audio()->playedEffects(), std::vector<std::string>{"click.wav"});
}

// A simple audio engine: one background music track and short effects, played
// by file name through the resource lookup. The backend does the sound; the
// headless backend only records what was asked for, so tests can check it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Paths are already resolved to full paths (empty when not found).
    virtual void playMusic(const std::string& fullPath, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void preloadEffect(const std::string& fullPath) = 0;
    // An id above 0, or 0 when nothing could be played.
    virtual int playEffect(const std::string& fullPath, bool loop) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAll() {}
    virtual void resumeAll() {}
};

class AudioEngine {
public:
    struct Request {
        enum class Kind { PlayMusic, StopMusic, PreloadEffect, PlayEffect, StopAllEffects, PauseAll, ResumeAll } kind;
        std::string name;  // the name as the game asked for it
        bool loop = false;
    };

    static AudioEngine* getInstance();
    // Back to the recording headless backend with an empty log (tests).
    static void reset();
    // Replaces the backend (the desktop build installs its mixer) until the
    // next reset().
    void setBackend(std::unique_ptr<AudioBackend> backend);

    // Names are found through FileUtils; a missing file is logged, still
    // recorded, and handed to the backend as an empty path.
    void playBackgroundMusic(const std::string& name, bool loop = true);
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void preloadEffect(const std::string& name);
    // The backend's id of the playing effect, 0 when it could not be played.
    int playEffect(const std::string& name, bool loop = false);
    void stopAllEffects();
    void pauseAll();
    void resumeAll();

    // Everything asked for since the last reset or clearRequests, in order.
    const std::vector<Request>& getRequests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    // Names of effects played since the last clear, in order.
    std::vector<std::string> playedEffects() const;

private:
    AudioEngine();
    void record(Request::Kind kind, const std::string& name = "", bool loop = false);
    static std::string resolve(const std::string& name);

    std::unique_ptr<AudioBackend> m_backend;
    std::vector<Request> m_requests;
};

}  // namespace eng

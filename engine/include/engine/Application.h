// The application shell. The game derives its delegate from Application and
// implements the three life-cycle callbacks; run() opens the window (or the
// headless surface), drives the director from the clock and turns window and
// input events into the engine's touches, keys and life-cycle calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/DesktopOptions.h"

namespace eng {

class SdlRenderer;

class Application {
public:
    Application();
    virtual ~Application();
    // The application being constructed or run, or nothing.
    static Application* getInstance();

    // Once, before the first frame: create the view, set up resources and run
    // the first scene. Answering false ends the program.
    virtual bool applicationDidFinishLaunching() = 0;
    // The window was minimised or hidden, or is closing.
    virtual void applicationDidEnterBackground() = 0;
    // The window is shown again after applicationDidEnterBackground().
    virtual void applicationWillEnterForeground() = 0;

    // Runs until the window closes, the director ends or the run limit of the
    // options is reached; answers the process exit code.
    int run(const DesktopOptions& options);

    const DesktopOptions& getOptions() const { return m_options; }
    // Resource folders in search order: the --resources folder first, then
    // each of `shipped` that exists (duplicates dropped). Each ends with '/'.
    std::vector<std::string> resourceFolders(const std::vector<std::string>& shipped) const;
    // Folder of the running program, ending with '/'; empty when unknown.
    static std::string getExecutableDirectory();

    bool isInBackground() const { return m_inBackground; }
    // Saves the next drawn frame as PNG (F12 does this with a dated name).
    void requestScreenshot(const std::string& path);
    // The renderer of the running shell, or nothing outside run().
    SdlRenderer* getRenderer() const { return m_renderer; }
    // Frames stepped in this run, the game time they covered, and how many of
    // them were drawn (idle frames are stepped but not drawn).
    uint64_t getSteppedFrameCount() const { return m_steppedFrames; }
    double getGameTime() const { return m_gameTime; }
    uint64_t getDrawnFrameCount() const { return m_drawnFrames; }

private:
    friend class DesktopShell;
    DesktopOptions m_options;
    bool m_inBackground = false;
    std::string m_pendingScreenshot;
    SdlRenderer* m_renderer = nullptr;
    uint64_t m_steppedFrames = 0;
    double m_gameTime = 0.0;
    uint64_t m_drawnFrames = 0;
};

// Frees everything the game built and every cache (scenes first, then what
// only they held, then textures, frames, fonts and sound), so a program ends
// with nothing left over. The desktop shell calls it before SDL quits; tools
// that drive the engine themselves call it at their end.
void releaseEngineResources();

}  // namespace eng

// The game's view of the screen: the window title, the frame size in pixels
// and the zoom the window shows it at. The launch callback creates it when the
// engine has none yet; the desktop shell opens the window from it.
#pragma once

#include <string>

#include "engine/Director.h"
#include "engine/Types.h"

namespace eng {

class View {
public:
    // Creates the view, installs it as the engine's view (replacing any
    // previous one) and gives the director its frame size.
    static View* create(const std::string& title, const Size& frameSize, float frameZoomFactor = 1.f);
    // The installed view, or nothing.
    static View* getInstance();
    static bool exists() { return getInstance() != nullptr; }
    // Forgets the installed view (tests, shutdown).
    static void reset();

    const std::string& getTitle() const { return m_title; }
    void setTitle(const std::string& title);
    const Size& getFrameSize() const { return m_frameSize; }
    void setFrameSize(const Size& frameSize);
    // The window is frame size x zoom factor (0.7 shows 720 x 1280 as 504 x 896).
    float getFrameZoomFactor() const { return m_zoom; }
    void setFrameZoomFactor(float zoom);

    // Forwarded to the director.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // Bumped when title, frame size or zoom change so the shell can follow.
    unsigned getRevision() const { return m_revision; }

private:
    View() = default;
    std::string m_title;
    Size m_frameSize{720, 1280};
    float m_zoom = 1.f;
    unsigned m_revision = 0;
};

}  // namespace eng

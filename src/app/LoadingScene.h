// The first screen: shows itself, then from its second frame on preloads the
// map pages and the common pictures on the texture loader thread while a bar
// fills and three dots tick, loads the sprite sheets and sound effects, and
// then opens the main menu, once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Scene.h"

namespace eng {
class Node;
class ProgressTimer;
class Sprite;
class Texture2D;
}  // namespace eng

class LoadingScene : public eng::Layer {
public:
    // Asks for one image; `arrived` runs once on the main thread with the
    // texture, or with nothing when the image could not be loaded.
    using ImageRequester =
        std::function<void(const std::string& name, std::function<void(eng::Texture2D*)> arrived)>;

    static constexpr float kDotInterval = 0.4f;
    // How long the screen stays up in all when the images come quickly.
    static constexpr float kShortestStay = 2.4f;

    // `shown` runs once, on the frame after the first, just before the loading starts.
    static eng::Scene* createScene(std::function<void()> shown = {});
    static LoadingScene* create(std::function<void()> shown = {});
    bool init() override;
    ~LoadingScene() override;

    // Every image requested, in order (a name asked for twice is two requests).
    static const std::vector<std::string>& preloadedImages();
    // The texture cache's loader thread unless tests fake a slow or fast one.
    static void setImageRequester(ImageRequester requester);
    // Back to the texture cache's loader.
    static void resetClassState();

    // Read back by tests.
    int requestedCount() const { return m_requested; }
    int arrivedCount() const { return m_arrived; }
    int dotTicks() const { return m_ticks; }
    bool hasSwitched() const { return m_switched; }
    eng::ProgressTimer* bar() const { return m_bar; }
    eng::Node* dots() const { return m_dots; }

private:
    LoadingScene() = default;
    void buildScreen();
    void tickDots();
    void requestImages();
    void loadSheetsAndSounds();
    void imageArrived(const std::string& name, eng::Texture2D* texture);
    void switchToMenu();

    eng::ProgressTimer* m_bar = nullptr;
    eng::Node* m_dots = nullptr;
    eng::Sprite* m_dot[3] = {};
    int m_requested = 0;
    int m_arrived = 0;
    int m_ticks = 0;
    int m_framesShown = 0;
    std::function<void()> m_shown;
    bool m_switchScheduled = false;
    bool m_switched = false;
};

// Small nodes, actions and a renderer that record what happens to them.
#pragma once

#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

namespace probe {

using Journal = std::vector<std::string>;

// Logs "name+" on enter, "name-" on exit, "name*" when the transition finished,
// "name:draw" when drawn.
template <class Base>
class Recording : public Base {
public:
    // Returns null when init fails. The journal is attached after init, so nothing init does is
    // noted. The result is autoreleased: a caller that wants it past the next drain must give it
    // an owner.
    static Recording* create(const std::string& name, Journal* journal) {
        auto* n = new Recording();
        if (!n->init()) {
            delete n;
            return nullptr;
        }
        n->setName(name);
        n->m_journal = journal;
        n->autorelease();
        return n;
    }
    // The base call runs first and lets the children enter, which is why a child's note precedes
    // its parent's.
    void onEnter() override {
        Base::onEnter();
        note("+");
    }
    void onExit() override {
        Base::onExit();
        note("-");
    }
    void onEnterTransitionDidFinish() override {
        Base::onEnterTransitionDidFinish();
        note("*");
    }
    // Replaces the base drawing, so a recording node sends no quads of its own to the renderer.
    void draw(eng::Renderer&, const eng::AffineTransform&) override { note(":draw"); }

private:
    // A null journal is allowed and turns recording off.
    void note(const char* what) {
        if (m_journal) m_journal->push_back(this->getName() + what);
    }
    Journal* m_journal = nullptr;
};
using RecNode = Recording<eng::Node>;
using RecScene = Recording<eng::Scene>;

// Runs for `duration` seconds of steps; counts steps and stops.
class CountingAction : public eng::FiniteTimeAction {
public:
    static CountingAction* create(float duration) {
        auto* a = new CountingAction();
        a->setDuration(duration);
        a->autorelease();
        return a;
    }
    // Copies the duration alone: counters start at zero and onStep stays empty.
    CountingAction* clone() const override { return create(m_duration); }
    // Counters are updated before onStep, so the callback sees the current step included.
    void step(float dt) override {
        ++steps;
        elapsed += dt;
        if (onStep) onStep(this);
    }
    // The small margin covers rounding: sixty float steps of 1/60 may add up to slightly under 1.
    bool isDone() const override { return elapsed + 1e-4f >= m_duration; }
    void stop() override {
        ++stops;
        eng::FiniteTimeAction::stop();
    }

    int steps = 0;
    int stops = 0;
    float elapsed = 0;
    std::function<void(CountingAction*)> onStep;
};

struct DrawnQuad {
    eng::Quad quad;
    eng::Color4B color;
};

class RecordingRenderer : public eng::Renderer {
public:
    void beginFrame(const eng::Rect& visible) override {
        ++frames;
        lastVisible = visible;
        // Cleared per frame, so quads holds the latest frame while the counters keep growing.
        quads.clear();
    }
    void drawQuad(const eng::Texture2D*, const eng::Quad& q, const eng::Color4B& c, eng::BlendMode) override {
        quads.push_back({q, c});
    }
    void endFrame() override { ++ended; }

    int frames = 0, ended = 0;
    eng::Rect lastVisible;
    std::vector<DrawnQuad> quads;
};

}  // namespace probe

// The wheel of fortune: a picture that turns through whole turns plus the
// sectors needed to stop on one chosen in advance (by the configured weights,
// or uniformly without them), then reports the sector's name. One live wheel
// at a time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Sprite.h"

class SpinWheel : public eng::Sprite {
public:
    using Callback = std::function<void(const std::string&)>;

    static SpinWheel* _instance;

    // A wheel at rest showing `image` (a sprite frame or a file), with the
    // sector names, sector 0 first; it becomes the live wheel.
    static SpinWheel* create(const std::string& image, const std::vector<std::string>& sectors);
    ~SpinWheel() override;

    void setSpinParams(float duration, int turns, float centre, float width);
    // Per-sector percentages; their running sums pick the sector.
    void setProbFromAnchorage(const std::vector<int>& weights);
    // Ignored while a spin is in progress; the flag has no effect.
    void startSpin(Callback callback, bool flag);
    bool isSpinning() const { return m_spinning; }
    // Advances a spin by one fixed 1/60 s step, whatever the frame took.
    void update(float dt) override;
    // Rotation at rest, whole turns removed.
    double getBase() const { return m_base; }

    const std::vector<std::string>& getSectors() const { return m_sectors; }
    const std::vector<int>& getWeights() const { return m_weights; }
    const std::vector<int>& getCumulative() const { return m_cumulative; }

private:
    SpinWheel() = default;
    bool initWheel(const std::string& image, const std::vector<std::string>& sectors);
    // Sectors to advance beyond the whole turns.
    int chooseSteps();
    // atan curve position at time t, 0 at the start.
    double curve(double t) const;
    void finishSpin();

    std::vector<std::string> m_sectors;
    std::vector<int> m_weights;
    std::vector<int> m_cumulative;
    float m_duration = 6.0f;
    int m_turns = 10;
    float m_centre = 2.0f;
    float m_width = 1.0f;
    double m_base = 0.0;
    double m_total = 0.0;
    double m_scale = 0.0;
    int m_frames = 0;
    bool m_spinning = false;
    Callback m_callback;
};

#include "economy/SpinWheel.h"

#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

SpinWheel* SpinWheel::_instance = nullptr;

SpinWheel* SpinWheel::create(const std::string& image, const std::vector<std::string>& sectors) {
    auto* wheel = new SpinWheel();
    if (!wheel->initWheel(image, sectors)) {
        delete wheel;
        return nullptr;
    }
    wheel->autorelease();
    _instance = wheel;
    return wheel;
}

SpinWheel::~SpinWheel() {
    if (_instance == this) _instance = nullptr;
}

bool SpinWheel::initWheel(const std::string& image, const std::vector<std::string>& sectors) {
    const bool drawn = eng::SpriteFrameCache::getInstance().findSpriteFrame(image) ? initWithSpriteFrameName(image)
                                                                                   : initWithFile(image);
    if (!drawn) return false;
    m_sectors = sectors;
    setSpinParams(6.0f, 10, 2.0f, 1.0f);
    return true;
}

void SpinWheel::setSpinParams(float duration, int turns, float centre, float width) {
    m_duration = duration;
    m_turns = turns;
    m_centre = centre;
    m_width = width;
}

void SpinWheel::setProbFromAnchorage(const std::vector<int>& weights) {
    m_weights = weights;
    m_cumulative.clear();
    int sum = 0;
    for (int weight : weights) m_cumulative.push_back(sum += weight);
}

void SpinWheel::startSpin(Callback callback, bool /*flag*/) {
    if (m_spinning) return;
    // The turning itself comes with the wheel dialog.
    m_callback = std::move(callback);
    eng::log("SpinWheel: spinning is not available yet");
}

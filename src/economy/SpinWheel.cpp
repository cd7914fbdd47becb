#include "economy/SpinWheel.h"

#include <cmath>
#include <cstdlib>

#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/UserDefault.h"

namespace {
const char* const kFirstSpinKey = "FirstSpin";
// The pointer sits 10 degrees into sector 0.
constexpr double kPointerOffset = 10.0;
}  // namespace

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
    if (m_sectors.empty()) {
        eng::warn("SpinWheel: a wheel without sectors cannot spin");
        return;
    }
    m_callback = std::move(callback);
    const int n = int(m_sectors.size());
    const int steps = chooseSteps();
    m_total = m_turns * 360.0 + steps * 360.0 / n;
    m_scale = m_total / (std::atan((m_duration - m_centre) / m_width) - std::atan(-m_centre / m_width));
    m_frames = 0;
    m_spinning = true;
    scheduleUpdate();
}

int SpinWheel::chooseSteps() {
    const int n = int(m_sectors.size());
    if (m_cumulative.empty()) return int(double(lrand48()) * std::ldexp(1.0, -31) * n);

    const int r = int(lrand48() % 100);
    int index = 0;
    while (index < int(m_cumulative.size()) && m_cumulative[size_t(index)] <= r) ++index;
    // From wherever the wheel rests to sector `index`; an index past the last
    // sector (weights short of 100) wraps onto sector 0.
    int steps = (int(n - (m_base - kPointerOffset) * n / 360.0) + index) % n;
    // The very first spin of a player always pays out.
    eng::UserDefault* prefs = eng::UserDefault::getInstance();
    if (prefs->getBoolForKey(kFirstSpinKey, true)) {
        steps = 5;
        prefs->setBoolForKey(kFirstSpinKey, false);
        prefs->flush();
    }
    return steps;
}

double SpinWheel::curve(double t) const {
    return m_scale * (std::atan((t - m_centre) / m_width) - std::atan(-m_centre / m_width));
}

void SpinWheel::update(float /*dt*/) {
    if (!m_spinning) return;
    // Counted in whole frames so 6 s is exactly 360 of them.
    const double elapsed = ++m_frames / 60.0;
    if (elapsed <= m_duration) {
        setRotation(float(m_base + curve(elapsed)));
        return;
    }
    finishSpin();
}

void SpinWheel::finishSpin() {
    unscheduleUpdate();
    const int n = int(m_sectors.size());
    const double end = m_base + m_total;
    const int x = int((end + kPointerOffset) * n / 360.0);
    const int sector = x % n;
    m_base = end - 360.0 * (x / n);
    // A small wobble past the pointer and back before the result is told.
    runAction(eng::Sequence::create(eng::RotateBy::create(0.3f, 10.0f), eng::RotateBy::create(0.5f, -10.0f),
                                    eng::CallFunc::create([this, sector] {
                                        setRotation(float(m_base));
                                        m_spinning = false;
                                        if (m_callback) m_callback(m_sectors[size_t(sector)]);
                                    })));
}

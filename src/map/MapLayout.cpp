/*
 * Pure arithmetic between level records, node positions and the container's scroll; nothing is
 * stored, so equal inputs give equal results.
 */
#include "map/MapLayout.h"

#include <algorithm>

#include "engine/VisibleRect.h"
#include "level/PanelParts.h"

namespace MapLayout {

namespace {
constexpr float kNineBlock = 9 * kPageHeight;
constexpr float kTwelveBlock = 12 * kPageHeight;
}  // namespace

float scale() { return eng::VisibleRect::getScale(); }

std::string pageName(int page) { return numberedName("Level_map%02d.jpg", page); }

bool isPageName(const std::string& name) {
    for (int page = 1; page <= kPageCount; ++page)
        if (name == pageName(page)) return true;
    return false;
}

eng::Vec2 nodePosition(int level, eng::Vec2 recordPos, float s) {
    // With s = 1 a record y of 2560 gives 11520 - 2560 = 8960 for level 95, but 15360 - 2560 =
    // 12800 for level 96.
    const float block = level <= 95 ? kNineBlock : kTwelveBlock;
    return {recordPos.x * s, (block - recordPos.y) * s};
}

float lowestScroll(float visibleHeight, float s) { return visibleHeight - kScrollPages * kPageHeight * s; }

float clampScroll(float y, float visibleHeight, float s) {
    // The inner min keeps the bounds in order when the view is taller than the map, as std::clamp
    // requires; the scroll is then 0.
    return std::clamp(y, std::min(0.f, lowestScroll(visibleHeight, s)), 0.f);
}

ScrollAnchor startAnchor(int currentLevel) {
    if (currentLevel <= 5) return {2, 0.65f};
    if (currentLevel <= 114) return {currentLevel + 1, 0.65f};
    if (currentLevel <= 120) return {115, 0.25f};
    // Past 120 the map goes on: the next level in view as in the early pages.
    return {std::min(currentLevel + 1, kNodeCount), 0.65f};
}

float startScroll(float anchorY, float fraction, float visibleHeight, float s) {
    // With s = 1 and a height of 1280, an anchor at 3000 and 0.65 gives -(3000 - 832) = -2168.
    return clampScroll(-(anchorY - fraction * visibleHeight), visibleHeight, s);
}

}  // namespace MapLayout

// Where things stand on the world map. Design coordinates of the map are
// scaled by s = visible width / 800; the map container's y is the scroll
// position, 0 at the bottom page and negative further up.
#pragma once

#include <string>

#include "engine/Texture2D.h"
#include "engine/Types.h"

namespace MapLayout {

inline constexpr int kPageCount = 12;
inline constexpr float kPageHeight = 1280.f;
// The pages are large opaque pictures: 16-bit colour halves what they hold.
inline constexpr eng::PixelFormat kPageFormat = eng::PixelFormat::RGB565;
// The picture of page 1 (the bottom one) ... kPageCount.
std::string pageName(int page);
bool isPageName(const std::string& name);
// The map scrolls up to the top of the last page, so the levels past 120 that
// sit on pages 11 and 12 can be reached too.
inline constexpr int kScrollPages = kPageCount;
// Levels with a node on the map: every level of the table.
inline constexpr int kNodeCount = 150;
// The marker stands this far above a level's node.
inline constexpr float kMarkerLift = 120.f;
// Scroll per finger movement, and the finger travel beyond which a touch is a
// drag rather than a tap.
inline constexpr float kDragFactor = 1.4f;
inline constexpr float kTapSlop = 20.f;

// The scale of the map's design coordinates.
float scale();
// A level's node position in the container, from the record's position, which
// is measured down from the top of a nine-page block (levels 1-95) or of the
// whole twelve-page map (the levels after).
eng::Vec2 nodePosition(int level, eng::Vec2 recordPos, float s);
// The lowest scroll position: the top of the last reachable page at the top
// of the screen.
float lowestScroll(float visibleHeight, float s);
// `y` kept between the lowest scroll and 0.
float clampScroll(float y, float visibleHeight, float s);
// The level whose node the starting scroll is measured from, and how far up
// the screen (a fraction of its height) that node then stands.
struct ScrollAnchor {
    int level;
    float fraction;
};
ScrollAnchor startAnchor(int currentLevel);
// The starting scroll for a node at container height `anchorY`.
float startScroll(float anchorY, float fraction, float visibleHeight, float s);

}  // namespace MapLayout

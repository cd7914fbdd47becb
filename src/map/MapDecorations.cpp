/*
 * Fills the map with scenery in two ways. Standing pieces come from a fixed table and go into the
 * page groups once, tagged with kTag so that a whole page of them can be found and paused.
 * Drifting sweets are made afresh for each flight, hang on the map itself without that tag, and
 * remove themselves when their move ends.
 */
#include "map/MapDecorations.h"

#include <iterator>

#include "board/GameRandom.h"
#include "engine/Actions.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "board/GameArt.h"
#include "level/PanelParts.h"

namespace MapDecorations {

namespace {

// One turn of a loop lasts frames * delay seconds, so the lollipop takes 4 * 0.15 = 0.6 s.
struct Loop {
    const char* pattern;  // frames numbered from 1
    int frames;
    float delay;
};

constexpr Loop kLollipop{"LevelAni_lollipop%d.png", 4, 0.15f};
constexpr Loop kWater{"LevelAni_water%d.png", 5, 0.1f};
constexpr Loop kCactus{"LevelAni_cactus%d.png", 5, 0.15f};
constexpr Loop kSmoke{"Level_smoke%d.png", 5, 0.12f};
constexpr Loop kWindmill{"LevelAni_windmill%d.png", 5, 0.1f};
constexpr Loop kRotate{"LevelAni_rotate%d.png", 7, 0.1f};
constexpr Loop kRocks{"LevelAni_shitou%d.png", 2, 0.3f};
constexpr Loop kPot{"Level_Guodon%d.png", 2, 0.3f};

struct Placed {
    const Loop* loop;  // nothing: the still picture below
    const char* still;
    int page;  // 0 is the bottom page
    float x, y;  // within the page, design units, y up
};

// Beside the path, which swings between x = 176 and x = 624 on every page.
constexpr Placed kPlaced[] = {
    {&kLollipop, nullptr, 0, 90, 300},   {&kWater, nullptr, 0, 700, 820},    {&kWindmill, nullptr, 1, 700, 260},
    {&kCactus, nullptr, 1, 90, 900},     {&kSmoke, nullptr, 2, 90, 420},     {nullptr, "Level_yan.png", 2, 710, 1000},
    {&kRotate, nullptr, 3, 710, 380},    {&kRocks, nullptr, 3, 90, 980},     {&kPot, nullptr, 4, 90, 260},
    {&kLollipop, nullptr, 4, 710, 860},  {&kWater, nullptr, 5, 710, 420},    {&kCactus, nullptr, 5, 90, 1000},
    {&kWindmill, nullptr, 6, 90, 300},   {&kSmoke, nullptr, 6, 710, 900},    {&kRotate, nullptr, 7, 90, 500},
    {&kRocks, nullptr, 7, 710, 1040},    {&kPot, nullptr, 8, 710, 300},      {&kLollipop, nullptr, 8, 90, 880},
    {&kWater, nullptr, 9, 90, 380},      {&kCactus, nullptr, 9, 710, 960},   {&kWindmill, nullptr, 10, 710, 320},
    {&kRotate, nullptr, 10, 90, 900},    {&kSmoke, nullptr, 11, 90, 400},    {&kRocks, nullptr, 11, 710, 980},
};

// Must agree with MapLayout::kPageHeight, or the pieces slip away from their pages, further with
// every page up.
constexpr float kPageHeight = 1280.f;

eng::Sprite* addLoop(eng::Node* page, const Loop& loop, eng::Vec2 at) {
    eng::Sprite* sprite = gameSprite(numberedName(loop.pattern, 1));
    sprite->setPosition(at);
    page->addChild(sprite, -1, kTag);
    loopFrames(sprite, loop.pattern, loop.frames, loop.delay);
    return sprite;
}

// Draws in steps of a thousandth of the range; from -60 to 60 a draw of 500 gives 0.
float randomIn(float from, float to) { return from + (to - from) * float(GameRandom::below(1000)) / 1000.f; }

// The removal must come after the move in the sequence, since nothing else here takes the sprite
// off the map again.
eng::Sprite* addDrifter(eng::Node* map, const char* picture, eng::Vec2 at, eng::FiniteTimeAction* move) {
    eng::Sprite* sprite = gameSprite(picture);
    sprite->setPosition(at);
    map->addChild(sprite, 5);
    eng::Action* drift = eng::Sequence::create(move, eng::RemoveSelf::create());
    // Scenery: a waiting map may draw it at the calmer rate.
    drift->setIdleMotion(true);
    sprite->runAction(drift);
    return sprite;
}

}  // namespace

void addToPages(const std::vector<eng::Node*>& pages, float s) {
    for (const Placed& p : kPlaced) {
        // Entries for pages beyond the given groups are skipped, so a shorter list is allowed.
        if (p.page >= int(std::size(pages))) continue;
        eng::Node* page = pages[size_t(p.page)];
        // The page's offset is part of the position, so the groups must all share the container's
        // origin. Page 2 with y = 420 gives (2 * 1280 + 420) * s = 2980 * s.
        const eng::Vec2 at((p.x) * s, (float(p.page) * kPageHeight + p.y) * s);
        if (!p.loop) {
            eng::Sprite* still = gameSprite(p.still);
            still->setPosition(at);
            page->addChild(still, -1, kTag);
            continue;
        }
        eng::Sprite* sprite = addLoop(page, *p.loop, at);
        // Compared by address: a table entry using another Loop with the same frames would get no
        // pole and no hub.
        if (p.loop == &kWindmill) {
            // The sails turn on a pole, with a dot over their hub.
            eng::Sprite* pole = gameSprite("Windmill_shu.png");
            pole->setPosition(at - eng::Vec2(0, sprite->getContentSize().height / 2 * s));
            page->addChild(pole, -2, kTag);
            // It has the same order as the sails and is added after them, which puts it on top.
            eng::Sprite* hub = gameSprite("Windmill_dian.png");
            hub->setPosition(at);
            page->addChild(hub, -1, kTag);
        }
    }
}

// A flight is 10 * 3 = 30 sprites, and flights overlap. With one every 2 s, up to four falling
// groups of 10 and three sideways groups of 20 are alive together, about 100 sprites, so the
// rounds, interval and durations all weigh on the frame time.
void spawnDrift(eng::Node* map, const eng::Rect& area) {
    for (int round = 0; round < kDriftRounds; ++round) {
        for (int k = 0; k < 2; ++k) {
            const eng::Vec2 at(randomIn(area.getMinX(), area.getMaxX()), randomIn(area.getMinY(), area.getMaxY()));
            const float sideways = GameRandom::below(2) ? 800.f : -800.f;
            const float drift = randomIn(-60.f, 60.f);
            // Move and fade take the same 5.5 s, so the sweet is fully faded when it is removed.
            addDrifter(map, "fly1.png", at,
                       eng::Spawn::create(eng::MoveBy::create(5.5f, eng::Vec2(sideways, drift)),
                                          eng::FadeOut::create(5.5f)));
        }
        const eng::Vec2 top(randomIn(area.getMinX(), area.getMaxX()), area.getMaxY() + randomIn(0.f, 200.f));
        addDrifter(map, "fly4.png", top, eng::MoveBy::create(7.5f, eng::Vec2(0, -1760)));
    }
}

}  // namespace MapDecorations

/*
 * Builds a tall map from stacked pages, sets a sprite for each level on it and turns touches, keys
 * and the wheel into scrolling or into starting a level. What scrolls hangs from m_map, whose y
 * position is the scroll: input runs move actions on it, and update() pulls it back into bounds
 * and hides pages out of view. The steps of init() depend on each other, since the pages bring the
 * groups that nodes go into, and the marker and the first scroll look nodes up. A pending welcome
 * changes how nodes and marker start.
 */
#include "map/LevelsScene.h"

#include <algorithm>
#include <cmath>

#include "board/BoardSound.h"
#include "board/GameRandom.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Resets.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/VisibleRect.h"
#include "level/AudioSystem.h"
#include "board/GameArt.h"
#include "level/Level.h"
#include "level/PanelParts.h"
#include "level/TipScene.h"
#include "level/TopGame.h"
#include "map/MapDecorations.h"
#include "map/MapHud.h"
#include "map/MapLayout.h"
#include "map/MapRewards.h"
#include "map/MapTopBar.h"
#include "storage/Progress.h"

using eng::Vec2;

LevelsScene* LevelsScene::LevelsScene_delegate = nullptr;

namespace {

constexpr const char* kUnlockedLook = "level_di2.png";
constexpr const char* kLockedLook = "level_di1.png";
constexpr float kHiddenScale = 0.1f;
constexpr float kGrowTime = 0.5f;
constexpr const char* kDriftKey = "map_drift";
// Stars and numbers stick out of their node; a page counts as in view this
// far beyond the screen's edges.
constexpr float kCullMargin = 200.f;
constexpr int kPagesZ = 0;
constexpr int kGroupsZ = 1;
constexpr int kMarkerZ = 10;

const eng::ResetRegistrar g_mapReset(
    "world map", [] { LevelsScene::resetClassState(); }, eng::reset_order::kGame,
    [] { return eng::describeValues(LevelsScene::LevelsScene_delegate != nullptr); });

eng::Action* hopForever() {
    return eng::RepeatForever::create(eng::JumpBy::create(0.5f, Vec2::ZERO, 10.f, 1));
}

}  // namespace

eng::Scene* LevelsScene::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (LevelsScene* layer = create()) scene->addChild(layer);
    return scene;
}

LevelsScene* LevelsScene::create() { return eng::initOrDelete(new LevelsScene()); }

void LevelsScene::resetClassState() { LevelsScene_delegate = nullptr; }

bool LevelsScene::init() {
    if (!Layer::init()) return false;
    // m_current indexes the nodes, so it has to stay within them: a progress of 0 becomes 1, and
    // one past the last level stands on the last node.
    m_current = std::clamp(Progress::currentLevel(), 1, MapLayout::kNodeCount);
    // A save without this key counts as a first visit. It has to be read before the nodes and the
    // marker are built, as both start differently for the welcome.
    m_welcomePending = eng::UserDefault::getInstance()->getBoolForKey(kWelcomeKey, true);
    MapRewards::grantFreeBoosters();
    AudioSystem::playMenuMusic();
    buildPages();
    listen();
    buildNodes();
    MapDecorations::addToPages(m_groups, MapLayout::scale());
    placeMarker();
    scrollToStart();
    // The bars and the castle menu.
    m_hud = MapHud::create();
    if (m_hud) addChild(m_hud, MapHud::kZOrder);
    GameRandom::seedForNewBoard();
    schedule([this](float) { spawnDrift(); }, MapDecorations::kDriftInterval, kDriftKey);
    // Keeps the scroll in bounds and the pages out of view hidden; the scroll
    // moves only by the player or an action, so it keeps no waiting map awake.
    scheduleUpdate(true);
    if (m_welcomePending) showWelcome();
    MapRewards::offerDailyReward(this);
    return true;
}

void LevelsScene::onEnter() {
    Layer::onEnter();
    LevelsScene_delegate = this;
}

// The delegate is cleared only if it is still this map, because a new map may already have
// entered. The records are matched against m_nodes for the same reason: one that the new map has
// claimed keeps its node.
void LevelsScene::onExit() {
    if (LevelsScene_delegate == this) LevelsScene_delegate = nullptr;
    // The records point at this map's nodes only while it is up.
    for (Level* record : Level::getLevels())
        if (record && std::find(m_nodes.begin(), m_nodes.end(), record->node) != m_nodes.end()) record->node = nullptr;
    Layer::onExit();
}

void LevelsScene::buildPages() {
    const float s = MapLayout::scale();
    m_map = eng::Node::create();
    // With anchor and position at zero, points inside m_map are map coordinates, and a y of -500
    // shows the map from height 500 up.
    m_map->setAnchorPoint(Vec2::ZERO);
    m_map->setPosition(Vec2::ZERO);
    addChild(m_map);
    eng::Node* pages = eng::Node::create();
    m_map->addChild(pages, kPagesZ);
    eng::Node* groups = eng::Node::create();
    m_map->addChild(groups, kGroupsZ);
    // A page the loading screen did not leave in the cache is made 16-bit here too.
    const eng::DefaultPixelFormat pageFormat(MapLayout::kPageFormat);
    for (int i = 0; i < MapLayout::kPageCount; ++i) {
        eng::Sprite* page = gameSprite(MapLayout::pageName(i + 1));
        page->setAnchorPoint(Vec2::ZERO);
        page->setScale(s);
        page->setPosition(0, float(i) * MapLayout::kPageHeight * s);
        pages->addChild(page);
        m_pages.push_back(page);
        // A group stays unscaled at the origin, so its children stand in map coordinates with the
        // scale already worked in, not relative to their page.
        eng::Node* group = eng::Node::create();
        groups->addChild(group);
        m_groups.push_back(group);
    }
    // New nodes are visible, and cullPages() acts on changes only, so the record has to start out
    // as shown.
    m_groupShown.assign(m_groups.size(), true);
}

void LevelsScene::listen() {
    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    auto* touches = eng::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](eng::KeyCode key, eng::Event* e) { onKeyReleased(key, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    auto* wheel = eng::EventListenerMouse::create();
    wheel->onMouseScroll = [this](eng::EventMouse* e) { onMouseScroll(e); };
    dispatcher->addEventListenerWithSceneGraphPriority(wheel, this);
}

// Nodes are pushed in level order, so level n is m_nodes[n - 1], which levelNode() and levelAt()
// rely on. A record may be null, but the list must hold at least kNodeCount entries.
void LevelsScene::buildNodes() {
    const float s = MapLayout::scale();
    const auto& records = Level::getLevels();
    for (int n = 1; n <= MapLayout::kNodeCount; ++n) {
        Level* record = records[size_t(n - 1)];
        const int stars = Progress::storedStars(n);
        eng::Sprite* node = gameSprite(n <= m_current ? kUnlockedLook : kLockedLook);
        if (n == m_current) node->setTag(kCurrentNodeTag);
        const Vec2 at = MapLayout::nodePosition(n, record ? record->pos : Vec2::ZERO, s);
        node->setPosition(at);
        if (n <= m_current) {
            node->setScale(kNodeScale);
        } else if (m_welcomePending) {
            node->setScale(kHiddenScale);
            node->setVisible(false);
        } else {
            node->setScale(kNodeScale);
        }
        addStarsAndNumber(node, stars, n);
        // Without a welcome every node, locked or not, grows from 0.1 to kNodeScale, which
        // overrides the scale set above.
        if (!m_welcomePending) {
            node->setScale(kHiddenScale);
            node->runAction(eng::ScaleTo::create(kGrowTime, kNodeScale));
        }
        // With scaled pages 1000 high, a node at 2500 goes into group 2. The clamp puts nodes
        // beyond either end into the first or last group.
        const int page = std::clamp(int(at.y / (MapLayout::kPageHeight * s)), 0, MapLayout::kPageCount - 1);
        m_groups[size_t(page)]->addChild(node);
        m_nodes.push_back(node);
        if (record) record->node = node;
    }
}

void LevelsScene::addStarsAndNumber(eng::Sprite* node, int stars, int level) {
    const Vec2 centre(node->getContentSize().width / 2, node->getContentSize().height / 2);
    // Places fill from the left: two stars take the left and the top one. They are in the node's
    // own units, so they grow with it, and counts above 3 draw 3.
    const Vec2 places[3] = {{-33, 45}, {0, 60}, {33, 45}};
    for (int i = 0; i < stars && i < 3; ++i) {
        eng::Sprite* star = gameSprite("show_star1.png");
        star->setScale(0.7f);
        star->setPosition(centre + places[i]);
        node->addChild(star);
    }
    if (eng::Label* number = gameLabel("level_number.fnt", std::to_string(level))) {
        number->setPosition(centre + Vec2(0, 20));
        number->setScale(0.8f);
        node->addChild(number, 1);
    }
}

eng::Sprite* LevelsScene::levelNode(int level) const {
    if (level < 1 || level > int(m_nodes.size())) return nullptr;
    return m_nodes[size_t(level - 1)];
}

// Groups sit at m_map's origin, so a node's position serves for the marker too. A missing node
// gives the origin plus the lift.
Vec2 LevelsScene::markerSpot(int level) const {
    const eng::Sprite* node = levelNode(level);
    return (node ? node->getPosition() : Vec2::ZERO) + Vec2(0, MapLayout::kMarkerLift);
}

void LevelsScene::placeMarker() {
    m_marker = gameSprite("level_bee.png");
    m_marker->setTag(kMarkerTag);
    eng::Sprite* head = gameSprite("levelDefaultHead.png");
    head->setPosition(Vec2(m_marker->getContentSize().width / 2, m_marker->getContentSize().height / 2) +
                      Vec2(0, 10));
    m_marker->addChild(head, 10, kHeadTag);
    m_map->addChild(m_marker, kMarkerZ);
    // Behind a pending welcome the marker waits one level back, on 4 when the player is on 5, and
    // never before level 1.
    if (m_welcomePending) {
        m_marker->setPosition(markerSpot(std::max(m_current - 1, 1)));
        hop();
        return;
    }
    if (m_current == 1) {
        m_marker->setPosition(markerSpot(1));
        hop();
        return;
    }
    // From level 2 on, each opening of the map without a welcome replays the step from the level
    // before.
    UnlockNewLevel();
    walkMarker(m_current - 1, m_current);
}

void LevelsScene::hop() { m_marker->runAction(hopForever()); }

void LevelsScene::walkMarker(int from, int to) {
    // A hop still running would go on adding its own movement during the walk, so it stops here
    // and starts again on arrival.
    m_marker->stopAllActions();
    m_marker->setPosition(markerSpot(from));
    m_marker->runAction(eng::Sequence::create(eng::MoveTo::create(kMarkerWalk, markerSpot(to)),
                                              eng::CallFunc::create([this] { hop(); })));
}

void LevelsScene::scrollToStart() {
    const MapLayout::ScrollAnchor anchor = MapLayout::startAnchor(m_current);
    const eng::Sprite* node = levelNode(anchor.level);
    const float visibleHeight = eng::VisibleRect::getVisibleRect().size.height;
    m_map->setPositionY(MapLayout::startScroll(node ? node->getPositionY() : 0.f, anchor.fraction, visibleHeight,
                                               MapLayout::scale()));
    cullPages();
}

// A latch: only the first caller gets true, so two quick presses cannot start two scene changes.
bool LevelsScene::leave() {
    if (m_leaving) return false;
    m_leaving = true;
    return true;
}

void LevelsScene::menuBackCallback(eng::Ref*) {
    if (!leave()) return;
    playBoardSound("btn_click.mp3");
    // If the change is refused the latch is opened again, or the map would ignore every later
    // attempt to leave.
    if (!SceneFlow::replace(SceneFlow::Screen::MainMenu, MapTopBar::kBackFade)) m_leaving = false;
}

// ------------------------------------------------------------ scrolling

void LevelsScene::update(float) {
    const float visibleHeight = eng::VisibleRect::getVisibleRect().size.height;
    const float y = m_map->getPositionY();
    const float clamped = MapLayout::clampScroll(y, visibleHeight, MapLayout::scale());
    // Drags and keys run relative moves that know no limits, so overshoot is taken back here each
    // frame.
    if (clamped != y) m_map->setPositionY(clamped);
    cullPages();
}

void LevelsScene::cullPages() {
    const float s = MapLayout::scale();
    // With the map at y -1000, an 800 high screen and pages 1000 high, the window is 800 to 2000:
    // pages 0 and 1 show, while page 2 begins at 2000 and stays hidden.
    const float bottom = -m_map->getPositionY() - kCullMargin;
    const float top = -m_map->getPositionY() + eng::VisibleRect::getVisibleRect().size.height + kCullMargin;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        const float pageBottom = float(i) * MapLayout::kPageHeight * s;
        const bool shown = pageBottom < top && pageBottom + MapLayout::kPageHeight * s > bottom;
        if (shown == m_groupShown[i]) continue;
        m_groupShown[i] = shown;
        m_pages[i]->setVisible(shown);
        m_groups[i]->setVisible(shown);
        // Decorations out of view stop animating too.
        for (eng::Node* child : m_groups[i]->getChildren()) {
            if (child->getTag() != MapDecorations::kTag) continue;
            if (shown)
                child->resume();
            else
                child->pause();
        }
    }
}

void LevelsScene::spawnDrift() {
    // Where the player looks now, in the container's coordinates.
    const eng::Rect visible = eng::VisibleRect::getVisibleRect();
    MapDecorations::spawnDrift(
        m_map, eng::Rect(visible.getMinX(), -m_map->getPositionY(), visible.size.width, visible.size.height));
}

int LevelsScene::shownPageCount() const { return int(std::count(m_groupShown.begin(), m_groupShown.end(), true)); }

// A positive dy looks further up the map, so the container moves down: from y -500, a step of 100
// ends at -600.
void LevelsScene::scrollBy(float dy) {
    m_map->runAction(eng::MoveBy::create(0.1f, Vec2(0, -dy)));
}

bool LevelsScene::onTouchBegan(eng::Touch* touch, eng::Event*) {
    m_touchStart = touch->getLocation();
    return true;
}

void LevelsScene::onTouchMoved(eng::Touch* touch, eng::Event*) {
    const float dy = touch->getLocation().y - touch->getPreviousLocation().y;
    // Relative moves, so a quick drag overshoots smoothly.
    m_map->runAction(eng::MoveBy::create(0.1f, Vec2(0, dy * MapLayout::kDragFactor)));
}

void LevelsScene::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (std::fabs(touch->getLocation().y - m_touchStart.y) > MapLayout::kTapSlop) return;
    const int level = levelAt(m_map->convertToNodeSpace(touch->getLocation()));
    if (level) openLevel(level);
}

// Levels count from 1, so 0 means no hit, and where boxes overlap the lower level wins. Locked
// nodes match too; openLevel() turns them away.
int LevelsScene::levelAt(Vec2 inMap) const {
    for (size_t i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i]->getBoundingBox().containsPoint(inMap)) return int(i) + 1;
    return 0;
}

bool LevelsScene::openLevel(int level) {
    if (level < 1 || level > m_current || m_leaving) return false;
    // The level may be refused here, and the map then stays usable because leave() comes only
    // afterwards. Its result can be ignored: m_leaving was tested above.
    if (!selectLevelForPlay(level, true)) return false;
    leave();
    TopGame::m_battle = false;
    eng::Director::getInstance()->replaceScene(TipScene::createScene());
    playBoardSound("btn_click.mp3");
    return true;
}

void LevelsScene::onKeyReleased(eng::KeyCode key, eng::Event*) {
    using eng::KeyCode;
    if (m_welcomePending) {
        // Only the welcome's own button answers while it is up.
        if ((key == KeyCode::KEY_ENTER || key == KeyCode::KEY_SPACE) && m_welcomeOk && m_welcomeOk->isVisible())
            menuWelcomeOkCallback(m_welcomeOk);
        return;
    }
    // A page key moves 0.8 of the screen, so a fifth of the old view stays for orientation.
    const float page = eng::VisibleRect::getVisibleRect().size.height * 0.8f;
    switch (key) {
        case KeyCode::KEY_BACKSPACE: menuBackCallback(nullptr); return;
        case KeyCode::KEY_UP_ARROW: scrollBy(kScrollStep); return;
        case KeyCode::KEY_DOWN_ARROW: scrollBy(-kScrollStep); return;
        case KeyCode::KEY_PG_UP: scrollBy(page); return;
        case KeyCode::KEY_PG_DOWN: scrollBy(-page); return;
        case KeyCode::KEY_HOME: scrollToStart(); return;
        // The bars take Enter first while one of their buttons has the focus.
        case KeyCode::KEY_ENTER:
        case KeyCode::KEY_SPACE: openLevel(m_current); return;
        default: return;
    }
}

void LevelsScene::onMouseScroll(eng::EventMouse* event) {
    if (m_welcomePending) return;
    scrollBy(event->getScrollY() * kScrollStep);
}

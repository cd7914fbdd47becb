// The map's two staged shows: a newly unlocked level opening up (and then its
// intro), and the newcomer's welcome that reveals the levels ahead.
#include <algorithm>

#include "engine/Actions.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/VisibleRect.h"
#include "board/GameArt.h"
#include "level/Level.h"
#include "level/PanelParts.h"
#include "level/TipScene.h"
#include "map/LevelsScene.h"
#include "map/MapLayout.h"

using eng::Vec2;

namespace {

constexpr const char* kFont = "w9_BG.TTF";
constexpr float kFontSize = 24.f;
const eng::Color3B kTextColour(26, 130, 65);
constexpr float kUnlockWait = 0.9f;
constexpr float kUnlockFrame = 0.2f;
constexpr int kUnlockFrames = 4;
constexpr float kIntroWait = 0.2f;
constexpr float kRevealStep = 0.4f;
constexpr float kWelcomeEnd = 0.5f;
constexpr float kSlide = 300.f;
constexpr int kEffectZ = 20;
// Over everything on the map, bars included.
constexpr int kWelcomeZ = 10000;
// Above the nodes and the other map content once the welcome is over.
constexpr int kRaisedMarkerZ = 1000;

}  // namespace

void LevelsScene::UnlockNewLevel() {
    if (!UnlockNewLevel_bool) return;
    // Cleared before anything can fail, so the unlock plays at most once for each time the flag is
    // set; a level without a node gives up the show for good.
    UnlockNewLevel_bool = false;
    eng::Sprite* node = levelNode(m_current);
    if (!node) return;
    setGamePicture(node, "level_di1.png");
    eng::Sprite* effect = gameSprite(numberedName("unLockLevel_eff%d.png", 1));
    effect->setPosition(node->getPosition() + Vec2(0, 30));
    m_map->addChild(effect, kEffectZ);
    eng::Animation* frames = numberedAnimation("unLockLevel_eff%d.png", kUnlockFrames, kUnlockFrame);
    if (frames) frames->setRestoreOriginalFrame(true);
    // Without frames a plain wait of 0.2 * 4 = 0.8 s stands in, so the node still changes to its
    // second picture at 0.9 + 0.8 = 1.7 s and the intro follows at 1.9 s.
    eng::FiniteTimeAction* play = frames ? static_cast<eng::FiniteTimeAction*>(eng::Animate::create(frames))
                                         : eng::DelayTime::create(kUnlockFrame * kUnlockFrames);
    // Fixed now, so the intro matches the node that was animated even if m_current changes during
    // the wait.
    const int level = m_current;
    effect->runAction(eng::Sequence::create(
        eng::DelayTime::create(kUnlockWait), play, eng::CallFunc::create([node] {
            setGamePicture(node, "level_di2.png");
        }),
        eng::DelayTime::create(kIntroWait), eng::CallFunc::create([this, level] {
            // The intro of the level just unlocked; a tap may have left first.
            if (!leave()) return;
            // leave() has just claimed the scene change; when the level can't be selected the
            // claim is given back, so the map can still open another one. The return ends only
            // this callback: the sequence goes on to remove the effect.
            if (!selectLevelForPlay(level, true)) {
                m_leaving = false;
                return;
            }
            eng::Director::getInstance()->replaceScene(TipScene::createScene());
        }),
        eng::RemoveSelf::create()));
}

// The bubble starts kSlide left of its resting place and slides in over 0.3 s; girl, text and
// button are its children, so they travel with it. All of it hangs under the cover, which
// endWelcome finds again by tag, while m_welcome points to the bubble alone.
void LevelsScene::showWelcome() {
    const eng::Rect visible = eng::VisibleRect::getVisibleRect();
    eng::SwallowLayer* cover = eng::SwallowLayer::create();
    addChild(cover, kWelcomeZ, kWelcomeLayerTag);

    const Vec2 home(visible.getMinX() + visible.size.width * 0.5f, visible.getMinY() + visible.size.height * 0.6f);
    eng::Sprite* bubble = gameSprite("ShowTip_bgNew.png");
    bubble->setPosition(home - Vec2(kSlide, 0));
    bubble->runAction(eng::MoveBy::create(0.3f, Vec2(kSlide, 0)));
    cover->addChild(bubble, 1);
    m_welcome = bubble;
    const eng::Size size = bubble->getContentSize();

    eng::Sprite* girl = gameSprite("ShowTip_gril.png");
    girl->setPosition(size.width * 0.15f, size.height * 0.5f);
    bubble->addChild(girl, 1);
    if (eng::Label* text = eng::Label::createWithTTF("Welcome to candy paradise.", kFont, kFontSize)) {
        text->setColor(kTextColour);
        text->setPosition(size.width * 0.6f, size.height * 0.62f);
        bubble->addChild(text, 2);
    }
    eng::MenuItemSprite* ok =
        gameButton("blue_btn1.png", "blue_btn2.png", [this](eng::Ref* sender) { menuWelcomeOkCallback(sender); });
    if (eng::Label* word = eng::Label::createWithTTF("ok", kFont, kFontSize)) {
        word->setColor(kTextColour);
        word->setPosition(ok->getContentSize().width / 2, ok->getContentSize().height / 2);
        ok->addChild(word, 1);
    }
    ok->setPosition(size.width * 0.6f, size.height * 0.25f);
    eng::Menu* menu = eng::Menu::create(ok);
    menu->setPosition(Vec2::ZERO);
    bubble->addChild(menu, 3);
    m_welcomeOk = ok;
}

void LevelsScene::menuWelcomeOkCallback(eng::Ref*) {
    // The bubble hidden below marks the tap as taken, so a second one can't start the reveal and
    // the ending again.
    if (!m_welcome || !m_welcome->isVisible()) return;
    m_welcome->setVisible(false);
    m_welcomeOk->setVisible(false);
    int step = 0;
    for (int n = std::max(m_current - 1, 1); n <= MapLayout::kNodeCount; ++n) {
        eng::Sprite* node = levelNode(n);
        if (!node || node->isVisible()) continue;
        // Only hidden nodes use up a step: with levels 5, 8 and 9 hidden they start at 0, 0.4 and
        // 0.8 s. The welcome ends at 0.5 s, so a longer reveal runs on after it.
        node->runAction(eng::Sequence::create(eng::DelayTime::create(kRevealStep * float(step++)), eng::Show::create(),
                                              eng::ScaleTo::create(0.5f, kNodeScale)));
    }
    // Run on the map layer and not on the cover, because endWelcome removes the cover.
    runAction(eng::Sequence::create(eng::DelayTime::create(kWelcomeEnd), eng::CallFunc::create([this] { endWelcome(); })));
}

void LevelsScene::endWelcome() {
    removeChildByTag(kWelcomeLayerTag);
    // Bubble and button go with the cover, so these pointers must not outlive it.
    m_welcome = nullptr;
    m_welcomeOk = nullptr;
    m_welcomePending = false;
    // MapRewards::welcomeIsOver reads this key, so the daily offer can be made from the next map
    // entry on.
    eng::UserDefault::getInstance()->setBoolForKey(kWelcomeKey, false);
    // At level 1 both ends of the walk are level 1, as there is no node 0 to start from.
    const int from = std::max(m_current - 1, 1);
    walkMarker(from, m_current);
    m_marker->setLocalZOrder(kRaisedMarkerZ);
    // A win that came with the first visit still shows its unlock (and opens
    // the level's intro) once the welcome is over.
    UnlockNewLevel();
}

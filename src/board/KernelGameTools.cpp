// The booster bar below the board: its five tools, their unlocking and
// first-time introduction, the stock shown every frame, and the highlight of
// what a tool would act on.
#include "board/BoardEffects.h"
#include "board/BoardHud.h"
#include "board/BoosterTools.h"
#include "board/CandyBox.h"
#include "board/GameArt.h"
#include "board/KernelGame.h"
#include "board/ObstacleBox.h"
#include "board/ObstacleKinds.h"
#include "board/PlayState.h"
#include "economy/purchaseAPI.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "storage/VellumFileUtils.h"

using eng::Vec2;

namespace {

// Pieces in these layers, offsets from the tool's home, and z-orders.
constexpr Vec2 kFrameOffset(0, -50);
constexpr Vec2 kLabelOffset(-3, -57.5f);
constexpr Vec2 kBuyOffset(30, -35);
constexpr float kToolScale = 0.8f;
// Added to the frame and icon, and a second time to the label, because the label starts from the
// icon's finished z-order. The frame lands at 509, the icon at 510 and the label at 1010.
constexpr int kRaise = 500;
constexpr int kIntroRaise = 900;

// CandyBox and ObstacleBox both carry the highlight.
template <class Piece>
void setTip(Piece* piece, bool on) {
    if (on)
        piece->AddToolTipEff();
    else
        piece->RemoveToolTip();
}

// False for an empty cell, so callers may pass a slot straight from the grid. The kind's
// `boosters` value is a bit set, and `how` picks the bit to test.
bool reaches(const ObstacleBox* obstacle, obstacle::Booster how) {
    return obstacle && (obstacle::kind(obstacle->m_kind).boosters & how);
}

}  // namespace

// ------------------------------------------------------------------ the bar

void KernelGame::initUI() {
    // Tools are numbered from 1, while the per-tool arrays start at 0, hence the `tool - 1`
    // wherever a slot is read or written.
    for (int tool = 1; tool <= booster::kCount; ++tool) {
        const BoosterTool& info = booster::tool(tool);
        initTool(tool, info.home, info.icon, int(purchaseAPI::getPropPrice(info.stockName)));
    }
}

// Builds the four nodes of one tool, then decides whether it is shown, hidden or introduced. The
// nodes must be in place first, since that last part fetches them back through toolFrame(),
// toolIcon(), toolLabel() and toolBuyButton(). The price is accepted but not used.
void KernelGame::initTool(int tool, Vec2 home, std::string icon, int /*price*/) {
    if (!booster::isTool(tool)) return;
    const BoosterTool& info = booster::tool(tool);

    eng::Sprite* frame = gameSprite("Gameprop_kuang.png");
    frame->setPosition(home + kFrameOffset);
    frame->setScale(kToolScale);
    addChild(frame, 9 + kRaise, booster::kFrameTag + tool);

    eng::Sprite* picture = gameSprite(icon);
    picture->setPosition(home);
    picture->setScale(kToolScale);
    addChild(picture, 10 + kRaise, booster::kIconTag + tool);
    // The icon and the buy button are kept in arrays; the frame and the label are found again by
    // tag, so their tags must match those used in toolFrame() and toolLabel().
    m_toolButtons[tool - 1] = picture;

    if (eng::Label* label = gameLabel("font_1.fnt", "0")) {
        label->setPosition(home + kLabelOffset);
        label->setScale(0.6f);
        addChild(label, picture->getLocalZOrder() + kRaise, booster::kLabelTag + tool);
    }

    if (eng::Button* buy = eng::Button::create("Gameprop_buyBtn.png", "Gameprop_buyBtn.png", "Gameprop_buyBtn.png",
                                               eng::Button::TextureResType::PLIST)) {
        buy->setPosition(home + kBuyOffset);
        buy->setScale(kToolScale);
        buy->addClickEventListener([this, tool](eng::Button*) { menuToolsBuyCallBack(tool); });
        // This puts the button just above the icon (551 for tool 1 against 510) and still below
        // the label at 1010.
        addChild(buy, 550 + tool);
        m_toolBuyButtons[tool - 1] = buy;
    }

    const int reached = VellumFileUtils::getIntegerDataFromSD("SD_CURR_LEVEL_1.0", 1);
    const bool fresh = booster::notYetIntroduced(tool);
    // No count for a tool the player has not been shown yet.
    if (fresh)
        if (eng::Node* label = toolLabel(tool)) label->setVisible(false);
    // Hides the whole tool while its level lies ahead. With an unlock level of 9 and level 7
    // reached, replaying level 5 shows no trace of it; playing level 9 itself leaves frame, icon
    // and button visible.
    if (reached <= info.unlockLevel && fresh && PlayState::level != info.unlockLevel) {
        for (eng::Node* node : {toolFrame(tool), static_cast<eng::Node*>(toolIcon(tool)), toolLabel(tool),
                                toolBuyButton(tool)})
            if (node) node->setVisible(false);
    }
    // Both the stored progress and the level being played must equal the unlock level, so
    // replaying an older level does not start the introduction.
    if (fresh && reached == info.unlockLevel && PlayState::level == reached) introduceTool(tool);
}

// The first time its level is played as the newest one, the tool flies in:
// the frame grows after 1.8 s, the icon springs up after 2.2 s with a sparkle,
// and only then does the board take touches again.
void KernelGame::introduceTool(int tool) {
    eng::Node* frame = toolFrame(tool);
    eng::Sprite* icon = toolIcon(tool);
    eng::Node* label = toolLabel(tool);
    eng::Node* buy = toolBuyButton(tool);
    // Lifts the tool by 900 for the show, the frame from 509 to 1409 for example. The buy button
    // keeps its z-order.
    for (eng::Node* node : {frame, static_cast<eng::Node*>(icon), label})
        if (node) node->setLocalZOrder(node->getLocalZOrder() + kIntroRaise);
    // Cleared at the start, so the flag is already down while the animation is still running.
    eng::UserDefault::getInstance()->setBoolForKey(booster::introFlagKey(tool), false);
    // Locks touch. The last step of the icon's sequence below unlocks it after 2.2 + 0.8 + 0.2 =
    // 3.2 s, so that sequence has to run to its end.
    ControlTouch = true;
    // Keeps refreshTool() away from the label until the frame has grown, 2.2 s from now.
    m_toolIntroducing[tool - 1] = true;

    // Placed from the icon's resting position, so this has to come before the icon is lowered by
    // 100 further down.
    playOnceAt(this, icon->getPosition() + Vec2(0, 50), icon->getLocalZOrder() + 1201,
               numberedFrames("Prop_ShowEff%d.png", 1, 7), 0.1f, 2.2f);

    if (label) label->setVisible(false);
    if (buy) buy->setVisible(false);
    frame->setScale(0.1f);
    frame->setVisible(false);
    frame->runAction(eng::Sequence::create(eng::DelayTime::create(1.8f), eng::Show::create(),
                                           eng::EaseIn::create(eng::ScaleTo::create(0.4f, kToolScale), 2.f),
                                           eng::CallFunc::create([this, tool, label, buy] {
                                               m_toolIntroducing[tool - 1] = false;
                                               // The label was skipped while the tool was being
                                               // introduced. Zero differs from any nonzero store
                                               // revision, so the next update() refreshes the bar
                                               // and corrects the count, or hides the label again
                                               // when there is no stock.
                                               m_toolsShownRevision = 0;
                                               if (label) label->setVisible(true);
                                               if (buy) buy->setVisible(true);
                                           })));

    icon->setVisible(false);
    icon->setScale(0.1f);
    // Starts 100 below home; the MoveBy of +100 brings it back exactly, so the two distances must
    // stay equal.
    icon->setPosition(icon->getPosition() - Vec2(0, 100));
    icon->runAction(eng::Sequence::create(
        eng::DelayTime::create(2.2f), eng::Show::create(),
        eng::Spawn::create(eng::MoveBy::create(0.8f, Vec2(0, 100)),
                           eng::EaseElasticOut::create(eng::ScaleTo::create(0.8f, kToolScale), 0.7f)),
        eng::DelayTime::create(0.2f), eng::CallFunc::create([] { ControlTouch = false; })));
}

void KernelGame::update(float /*dt*/) {
    // The counts live only in the store, so the bar shows the store as it is
    // every frame; reading it again is needed only after it has changed.
    const uint64_t revision = eng::UserDefault::revision();
    // Code that changes what the bar should show without writing to the store must reset
    // m_toolsShownRevision, or the change is not picked up here.
    if (revision == m_toolsShownRevision) return;
    m_toolsShownRevision = revision;
    for (int tool = 1; tool <= booster::kCount; ++tool) refreshTool(tool);
}

void KernelGame::refreshTool(int tool) {
    eng::Sprite* icon = toolIcon(tool);
    if (!icon) return;
    const BoosterTool& info = booster::tool(tool);
    const int stock = purchaseAPI::getPropsNub(info.stockName);
    // The introduction shows the label itself once the frame has grown.
    auto* label = static_cast<eng::Label*>(toolLabel(tool));
    if (label && !m_toolIntroducing[tool - 1]) {
        // A tool with stock that has not been introduced matches neither branch: its label stays
        // as initTool() left it, which is hidden.
        if (stock > 0 && !booster::notYetIntroduced(tool)) {
            label->setVisible(true);
            const std::string text = std::to_string(stock);
            // The text is set only when it differs, because a store change that has nothing to do
            // with this tool also leads here.
            if (label->getString() != text) label->setString(text);
        } else if (stock <= 0) {
            label->setVisible(false);
        }
    }
    const int stocked = stock > 0 ? 1 : 0;
    // The picture changes only when the stock crosses between none and some: going from 3 to 2
    // leaves it alone, going from 1 to 0 switches to `iconEmpty`.
    if (m_toolIconStocked[tool - 1] != stocked) {
        m_toolIconStocked[tool - 1] = stocked;
        setGamePicture(icon, stocked ? info.icon : info.iconEmpty);
    }
}

// Null when no child carries the tag, so callers that cannot be sure of the node test the result.
eng::Node* KernelGame::toolFrame(int tool) const { return getChildByTag(booster::kFrameTag + tool); }

eng::Sprite* KernelGame::toolIcon(int tool) const { return booster::isTool(tool) ? m_toolButtons[tool - 1] : nullptr; }

eng::Node* KernelGame::toolLabel(int tool) const { return getChildByTag(booster::kLabelTag + tool); }

eng::Node* KernelGame::toolBuyButton(int tool) const {
    return booster::isTool(tool) ? m_toolBuyButtons[tool - 1] : nullptr;
}

bool KernelGame::isIntroducingTool(int tool) const { return booster::isTool(tool) && m_toolIntroducing[tool - 1]; }

// Restores the position only; scale and z-order stay as they are.
void KernelGame::SetToolsPosBack(int tool) {
    if (eng::Sprite* icon = toolIcon(tool)) icon->setPosition(booster::tool(tool).home);
}

void KernelGame::menuToolsBuyCallBack(int tool) {
    // The tool number goes no further than the log: every buy button opens the same shop.
    eng::log("-tool: %d--", tool);
    openBoosterShop(99999);
}

void KernelGame::openBoosterShop(int z) {
    boardHud().openBoosterShop(z);
}

// ---------------------------------------------------------------- highlight

void KernelGame::showTipWithTool(int tool, Vec2 point) {
    // The piece under the point; when boxes overlap the last one scanned wins.
    int targetRow = -1, targetCol = -1;
    // First pass: find the target cell. The second pass, through `mark`, then rewrites the
    // highlight of the whole board, so a call needs no knowledge of what the previous one marked.
    // doTool() later acts on the pieces that still carry the highlight.
    for (int r = 0; r < Row_InMap; ++r) {
        for (int c = 0; c < Col_InMap; ++c) {
            const CandyBox* candy = CandyBox_Arr[r][c];
            const ObstacleBox* obstacle = ObstacleBox_Arr[r][c];
            const bool onCandy = candy && candy->getBoxRect().containsPoint(point);
            const bool onObstacle = obstacle && obstacle->getBoundingBox().containsPoint(point);
            bool hit = false;
            // The range covers the bomb only as long as its number lies between those of the
            // shovel and the cleaner.
            if (tool >= booster::kShovel && tool <= booster::kCleaner) {
                // A candy that cannot move is no target itself, but an obstacle in the same cell
                // may still make the cell one.
                hit = (onCandy && CanMove(r, c) && candy->m_type != code::kCollectible) ||
                      (onObstacle && reaches(obstacle, obstacle::kAimed));
            } else if (tool == booster::kHammer) {
                hit = onObstacle && reaches(obstacle, obstacle::kHammer);
            } else if (tool == booster::kCream) {
                // CanMove is not asked here, so a covered cake can be aimed at too.
                hit = onCandy && candy->m_type <= 4;
            }
            if (hit) {
                targetRow = r;
                targetCol = c;
            }
        }
    }
    const bool hasTarget = targetRow >= 0;

    auto movable = [this](int r, int c) {
        const CandyBox* candy = CandyBox_Arr[r][c];
        return candy && CanMove(r, c) && candy->m_type != code::kCollectible;
    };
    // A weaker demand than the one on the target: an obstacle with kInArea but without kAimed can
    // be caught by a bomb or cleaner aimed at another cell, yet cannot be aimed at itself.
    auto eligible = [](const ObstacleBox* obstacle) { return reaches(obstacle, obstacle::kInArea); };
    // Sets the highlight of every piece: `candyOn` and `obstacleOn` decide per
    // cell and are only asked about cells that hold such a piece.
    auto mark = [](auto candyOn, auto obstacleOn) {
        for (int r = 0; r < Row_InMap; ++r) {
            for (int c = 0; c < Col_InMap; ++c) {
                // Pieces outside the area are switched off in the same pass, which is how old
                // highlights vanish when the finger moves on.
                if (CandyBox* candy = CandyBox_Arr[r][c]) setTip(candy, candyOn(r, c));
                if (ObstacleBox* obstacle = ObstacleBox_Arr[r][c]) setTip(obstacle, obstacleOn(r, c));
            }
        }
    };
    auto none = [](int, int) { return false; };
    // Off target, everything is cleared, so releasing the tool there finds nothing marked.
    if (!hasTarget || !booster::isTool(tool)) {
        mark(none, none);
        return;
    }
    auto isTarget = [&](int r, int c) { return r == targetRow && c == targetCol; };
    switch (tool) {
        case booster::kShovel:
            // A candy that cannot move stays unmarked and only the obstacle in its cell lights up,
            // matching the choice shovel() makes between the two.
            mark([&](int r, int c) { return isTarget(r, c) && CanMove(r, c); },
                 [&](int r, int c) { return isTarget(r, c); });
            break;
        case booster::kBomb: {
            // The 3 x 3 block around the target: for (4, 4) rows 3 to 5 and columns 3 to 5. At the
            // corner (0, 0) only four cells remain, since `mark` visits grid cells only.
            auto inBlock = [&](int r, int c) { return std::abs(r - targetRow) <= 1 && std::abs(c - targetCol) <= 1; };
            mark([&](int r, int c) { return inBlock(r, c) && movable(r, c); },
                 [&](int r, int c) { return inBlock(r, c) && eligible(ObstacleBox_Arr[r][c]); });
            break;
        }
        case booster::kCleaner:
            // Only the target's row matters; its column has no influence on what is marked.
            mark([&](int r, int c) { return r == targetRow && movable(r, c); },
                 [&](int r, int c) { return r == targetRow && eligible(ObstacleBox_Arr[r][c]); });
            break;
        case booster::kHammer:
            // The target merely switches the tool on. Once one fitting obstacle is under the
            // point, all such obstacles on the board are marked.
            mark(none, [&](int r, int c) { return reaches(ObstacleBox_Arr[r][c], obstacle::kHammer); });
            break;
        case booster::kCream:
            // Reading the candy without a null test relies on `mark` asking only about cells that
            // hold one. As with the hammer, one cake under the point marks them all.
            mark([&](int r, int c) { return CandyBox_Arr[r][c]->m_type <= 4; }, none);
            break;
    }
}

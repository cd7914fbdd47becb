// The booster bar's part of the game scene's touch handling: a press on a
// tool selects it (or opens the shop when none is left), the release over a
// highlighted piece uses it.
#include "board/BoardTypes.h"
#include "board/BoosterTools.h"
#include "board/CandyBox.h"
#include "board/GameArt.h"
#include "board/KernelGame.h"
#include "board/ObstacleBox.h"
#include "board/ToolTipEff.h"
#include "economy/purchaseAPI.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "host/MyJniHelper.h"
#include "level/GameScene.h"
#include "level/TopGame.h"

using eng::Vec2;

namespace {

constexpr int kShopZ = 111111;
constexpr int kAimedIconZ = 9999;
constexpr int kUsedIconZ = 2000;
// The tutorial raises the pieces it wants touched above its dim layer.
constexpr int kTutorialRaised = 1000;

// The dimmed help panel with the tool's icon and what it does.
void showHelpPanel(KernelGame* board, int tool) {
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    eng::Sprite* dim = gameSprite("mengbankang.png");
    dim->setPosition(Vec2(0, 0));
    dim->setScaleX(visible.width / 800.f);
    board->addChild(dim, 566, booster::kHelpPanelTag);

    eng::Sprite* panel = gameSprite("ShowTip_bgNew.png");
    panel->setPosition(Vec2(visible.width * 0.5f, visible.height * 0.9f));
    dim->addChild(panel);
    const eng::Size size = panel->getContentSize();
    const BoosterTool& info = booster::tool(tool);
    eng::Sprite* icon = gameSprite(info.icon);
    icon->setPosition(Vec2(60, size.height / 2));
    panel->addChild(icon);
    if (eng::Label* text = eng::Label::createWithTTF(info.helpText, "w9_BG.TTF", 24)) {
        text->enableOutline(eng::Color4B(26, 130, 65, 255));
        text->setPosition(Vec2(size.width / 2 + 40, size.height / 2));
        panel->addChild(text);
    }
}

// The hit cell under the point: a highlighted candy (by its 78 x 78 box) or a
// highlighted obstacle (by its bounding box), first in row-major order.
bool findHighlightedCell(Vec2 point, int& row, int& col) {
    for (int r = 0; r < KernelGame::Row_InMap; ++r) {
        for (int c = 0; c < KernelGame::Col_InMap; ++c) {
            const CandyBox* candy = KernelGame::CandyBox_Arr[r][c];
            const ObstacleBox* obstacle = KernelGame::ObstacleBox_Arr[r][c];
            if ((candy && candy->getBoxRect().containsPoint(point) && tooltip::carries(candy)) ||
                (obstacle && obstacle->getBoundingBox().containsPoint(point) && tooltip::carries(obstacle))) {
                row = r;
                col = c;
                return true;
            }
        }
    }
    return false;
}

// One unit off the stock, bought with coins when none is left.
void takeOneUnit(int tool) {
    eng::UserDefault::Batch oneSave;
    const std::string name = booster::tool(tool).stockName;
    if (purchaseAPI::getPropsNub(name) >= 1) {
        purchaseAPI::useProps(name);
        if (purchaseAPI::getPropsNub(name) == 0) MyJniHelper::TriggerPointCallBack(6 + tool);
    } else {
        purchaseAPI::usePropsWithPurchase(name);
    }
}

}  // namespace

bool GameScene::touchBeganOnTools(Vec2 boardPoint) {
    if (!m_board) return false;
    int pressed = 0;
    for (int tool = 1; tool <= booster::kCount && !pressed; ++tool) {
        // A locked tool is hidden and cannot be pressed.
        eng::Sprite* icon = m_board->toolIcon(tool);
        eng::Node* frame = m_board->toolFrame(tool);
        if (!icon || !icon->isVisible()) continue;
        if (icon->getBoundingBox().containsPoint(boardPoint) ||
            (frame && frame->getBoundingBox().containsPoint(boardPoint)))
            pressed = tool;
    }
    if (!pressed) return false;

    m_tool_index = pressed;
    const bool allowed = booster::allowedInLevel(pressed);
    if (purchaseAPI::getPropsNub(booster::tool(pressed).stockName) > 0) {
        if (!allowed) m_tool_index = 0;
    } else {
        m_tool_index = 0;
        if (allowed) KernelGame::openBoosterShop(kShopZ);
    }
    if (m_tool_index == 0) return true;

    if (m_board->getChildByTag(tutorial::kLayerTag)) {
        const int taught = booster::taughtInLevel(TopGame::m_level);
        if (taught) {
            if (pressed != taught) {
                m_tool_index = 0;
                return true;
            }
            clearTipOverlay();
            ShowToolsTip(pressed);
        }
    }
    showHelpPanel(m_board, pressed);
    if (eng::Sprite* icon = m_board->toolIcon(pressed)) icon->setLocalZOrder(kAimedIconZ);
    return true;
}

void GameScene::toolTouchEnded(Vec2 boardPoint) {
    const int tool = m_tool_index;
    if (!m_board || !booster::isTool(tool)) {
        m_tool_index = 0;
        return;
    }
    m_board->showTipWithTool(tool, boardPoint);
    const bool tutorial = m_board->getChildByTag(tutorial::kLayerTag) != nullptr;
    bool used = false;
    int row = -1, col = -1;
    if (findHighlightedCell(boardPoint, row, col)) {
        if (tutorial) {
            const CandyBox* candy = KernelGame::CandyBox_Arr[row][col];
            const ObstacleBox* obstacle = KernelGame::ObstacleBox_Arr[row][col];
            const bool raised = (candy && candy->getLocalZOrder() > kTutorialRaised) ||
                                (obstacle && obstacle->getLocalZOrder() > kTutorialRaised);
            if (!raised) return;
        }
        takeOneUnit(tool);
        m_board->doTool(tool, row, col);
        used = true;
    }
    if (tutorial) {
        if (!used) return;
        clearTipOverlay();
        setTipsDone(TopGame::m_level);
    }
    if (eng::Sprite* icon = m_board->toolIcon(tool)) icon->setLocalZOrder(kUsedIconZ);
    m_board->SetToolsPosBack(tool);
    m_tool_index = 0;
    m_board->removeChildByTag(booster::kHelpPanelTag);
}

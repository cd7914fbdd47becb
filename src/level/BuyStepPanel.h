// The out-of-moves offer: how far each target still is, and five more moves
// for coins. Buying goes on with the level, declining ends it as lost.
#pragma once

#include <string>
#include <vector>

#include "level/DialogLayer.h"
#include "engine/Types.h"
#include "level/PanelParts.h"

namespace eng {
class Label;
class MenuItem;
class Ref;
class Sprite;
}  // namespace eng

class TopGame;

class BuyStepPanel : public DialogLayer {
public:
    static constexpr const char* kItem = "ADD_FIVE_MOVE";
    static constexpr int kBoughtMoves = 5;
    static constexpr int kBuyTag = 4097;
    // How far the heads-up display rises so the panel covers the board.
    static constexpr int kRaise = 2000;
    // In the display, well above its dimmer.
    static constexpr int kZOrder = 11111;

    // Raises the display, dims the screen and brings the panel in.
    static BuyStepPanel* open(TopGame* hud);

    using DialogLayer::init;
    bool init(TopGame* hud);

    void menuBuyCallback(eng::Ref* item);
    void menuCloseTipCallback(eng::Ref* sender);

    // Read back by tests.
    eng::MenuItem* buyButton() const { return m_buy; }
    eng::MenuItem* closeButton() const { return m_close; }
    const std::vector<TargetSlotView>& targetSlots() const { return m_slots; }
    // The price of the five moves and the player's coins, as shown.
    eng::Label* priceLabel() const { return m_price; }
    eng::Label* balanceLabel() const { return m_balance; }

protected:
    // No swallowing layer: the display's dimmer covers the screen and the
    // board stays locked while the offer is shown.
    eng::SwallowLayer* addSwallowLayer() override { return nullptr; }
    eng::Node* buildPanel() override;
    bool buildContent() override;
    eng::MenuItem* buildCloseButton() override { return m_close; }
    // Up from below, then a jump.
    void runOpening() override;
    // A jump, then down out of view; the dimmer goes with the panel.
    eng::FiniteTimeAction* closingAnimation() override;
    void onClosed() override;
    // The back key declines, as the close button does.
    void onBackKey() override { menuCloseTipCallback(nullptr); }

private:
    BuyStepPanel() = default;

    TopGame* m_hud = nullptr;
    eng::Sprite* m_dimmer = nullptr;
    eng::MenuItem* m_buy = nullptr;
    eng::MenuItem* m_close = nullptr;
    eng::Label* m_price = nullptr;
    eng::Label* m_balance = nullptr;
    std::vector<TargetSlotView> m_slots;
    eng::Vec2 m_rest;
};

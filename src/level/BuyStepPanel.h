// The out-of-moves offer: how far each target still is, and five more moves
// for coins. Buying goes on with the level, declining ends it as lost.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "level/PanelParts.h"

namespace eng {
class MenuItem;
class Ref;
}  // namespace eng

class TopGame;

class BuyStepPanel : public eng::Sprite {
public:
    static constexpr const char* kItem = "ADD_FIVE_MOVE";
    static constexpr int kBoughtMoves = 5;
    static constexpr int kBuyTag = 4097;
    // How far the heads-up display rises so the panel covers the board.
    static constexpr int kRaise = 2000;

    // Raises the display, dims the screen and brings the panel in.
    static BuyStepPanel* open(TopGame* hud);

    using eng::Sprite::init;
    bool init(TopGame* hud);

    void menuBuyCallback(eng::Ref* item);
    void menuCloseTipCallback(eng::Ref* sender);

    // Read back by tests.
    eng::MenuItem* buyButton() const { return m_buy; }
    eng::MenuItem* closeButton() const { return m_close; }
    const std::vector<TargetSlotView>& targetSlots() const { return m_slots; }

private:
    BuyStepPanel() = default;
    void build();
    // Jump, drop out of view, then both the dimmer and the panel go.
    void leave(std::function<void()> then);

    TopGame* m_hud = nullptr;
    eng::Sprite* m_dimmer = nullptr;
    eng::MenuItem* m_buy = nullptr;
    eng::MenuItem* m_close = nullptr;
    std::vector<TargetSlotView> m_slots;
    bool m_done = false;
};

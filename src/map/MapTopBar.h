// The bar over the world map: lives with their count, the "full" sign or the
// time to the next life (or the unlimited icon), the coin balance, their "+"
// buttons, the back button to the main menu and the wheel-of-fortune button
// with its free-spin badge. Refreshed every frame; labels change only when
// their text does.
#pragma once

#include <string>

#include "engine/Node.h"

namespace eng {
class Label;
class MenuItem;
class Sprite;
}  // namespace eng

class MapTopBar : public eng::Node {
public:
    static constexpr int kWheelZ = 11;
    static constexpr float kBackFade = 0.5f;

    // Added to the map layer (at the origin) by the caller.
    static MapTopBar* create();

    void onEnter() override;
    void update(float dt) override;

    eng::MenuItem* livesItem() const { return m_livesItem; }
    eng::MenuItem* livesPlus() const { return m_livesPlus; }
    eng::MenuItem* coinsItem() const { return m_coinsItem; }
    eng::MenuItem* coinsPlus() const { return m_coinsPlus; }
    eng::MenuItem* backButton() const { return m_back; }
    eng::MenuItem* wheelButton() const { return m_wheel; }
    eng::MenuItem* wheelInnerButton() const { return m_wheelInner; }
    eng::Sprite* lifeIcon() const { return m_lifeIcon; }
    eng::Label* livesLabel() const { return m_livesLabel; }
    eng::Sprite* fullSign() const { return m_full; }
    eng::Label* countdownLabel() const { return m_countdown; }
    eng::Label* coinsLabel() const { return m_coins; }
    eng::Sprite* freeSpinBadge() const { return m_freeSpin; }
    // The picture the life icon shows.
    const std::string& lifeIconName() const { return m_iconName; }

private:
    MapTopBar() = default;
    bool init() override;
    void buildLives(eng::Vec2 cx_top);
    void buildCoins(eng::Vec2 cx_top);
    void buildBackAndWheel();
    void openGetLives();
    void openWheel();
    // The label shows `text`, re-placed inside its item when the text changed.
    void showInItem(eng::Label* label, const std::string& text, float dx);

    eng::MenuItem* m_livesItem = nullptr;
    eng::MenuItem* m_livesPlus = nullptr;
    eng::MenuItem* m_coinsItem = nullptr;
    eng::MenuItem* m_coinsPlus = nullptr;
    eng::MenuItem* m_back = nullptr;
    eng::MenuItem* m_wheel = nullptr;
    eng::MenuItem* m_wheelInner = nullptr;
    eng::Sprite* m_lifeIcon = nullptr;
    eng::Label* m_livesLabel = nullptr;
    eng::Sprite* m_full = nullptr;
    eng::Label* m_countdown = nullptr;
    eng::Label* m_coins = nullptr;
    eng::Sprite* m_freeSpin = nullptr;
    std::string m_iconName;
};

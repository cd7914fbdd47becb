// The castle in the map's corner: tapping it fans out the inventory, daily
// reward and shop buttons over a backdrop. It draws the player's attention
// with a jiggle and number badges when something waits there, and receives the
// pictures of rewards that fly into the inventory.
#pragma once

#include "engine/Node.h"

namespace eng {
class Label;
class MenuItem;
class Sprite;
}  // namespace eng

class CastleMenu : public eng::Node {
public:
    static constexpr int kCastleZ = 1001;
    static constexpr int kBackdropZ = 999;
    static constexpr int kFlightZ = 2000;
    static constexpr int kAttentionTag = 7001;
    static constexpr int kFanTag = 7002;
    static constexpr float kFanTime = 0.15f;

    // Added to the map layer (at the origin) by the caller.
    static CastleMenu* create();
    // The castle menu on screen, or nothing.
    static CastleMenu* current();

    void onEnter() override;
    void onExit() override;

    // The jiggle on the castle (while the fan is closed), the inventory button
    // and the daily button, for ever; a non-zero badge adds that much to the
    // castle's and the inventory button's badges.
    void menuActionControl(bool castle, bool package, bool daily, int badge);
    // Flies a prop picture (anywhere on screen) into the inventory button.
    void CollectPropAniWith(eng::Sprite* sprite);

    bool isFanOpen() const { return m_open; }
    eng::MenuItem* castle() const { return m_castle; }
    eng::MenuItem* inventoryButton() const { return m_package; }
    eng::MenuItem* dailyButton() const { return m_daily; }
    eng::MenuItem* shopButton() const { return m_shop; }
    eng::Node* backdrop() const { return m_backdrop; }
    // The badge counts, 0 while a badge is hidden.
    int castleBadge() const { return m_castleBadge; }
    int inventoryBadge() const { return m_packageBadge; }
    static bool isJiggling(eng::Node* node);

private:
    CastleMenu() = default;
    bool init() override;
    void onCastle();
    void onInventory();
    void onDaily();
    void onShop();
    void openFan();
    void closeFan();
    static void jiggle(eng::Node* node);
    static void stopJiggle(eng::Node* node);
    void addToBadge(eng::MenuItem* button, const char* name, int& count, int badge);
    static void hideBadge(eng::MenuItem* button, const char* name, int& count);

    eng::MenuItem* m_castle = nullptr;
    eng::MenuItem* m_package = nullptr;
    eng::MenuItem* m_daily = nullptr;
    eng::MenuItem* m_shop = nullptr;
    eng::Node* m_backdrop = nullptr;
    bool m_open = false;
    int m_castleBadge = 0;
    int m_packageBadge = 0;
};

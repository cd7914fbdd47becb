// The get-lives screen: coins buy full lives or an unlimited-lives period.
// Callers push it over the running scene without a fade, so the screen
// beneath (world map, level intro or result) keeps its state; a purchase or
// the close button pops it again.
#pragma once

#include "level/DialogLayer.h"

namespace eng {
class MenuItem;
class Node;
class Ref;
}  // namespace eng

class GetLifeScene : public DialogLayer {
public:
    // Button tags, which name the offer.
    static constexpr int kFullLivesTag = 3;
    static constexpr int kUnlimitedTag = 9;
    // The economy's item the full-lives offer buys.
    static constexpr const char* kFullLivesItem = "FULL_LIFE";
    // The shop opens at this z-order when the coins fall short.
    static constexpr int kShopZ = 11111;

    // A new scene holding a new screen.
    static eng::Scene* createScene();
    static GetLifeScene* create();

    // Buys the offer of button `tag`, or opens the shop when the coins fall
    // short.
    void menuBuyLifeCallback(eng::Ref* sender, int tag);
    void menuCloseCallback(eng::Ref* sender);

    // Read back by tests.
    eng::MenuItem* fullLivesButton() const { return m_fullLives; }
    eng::MenuItem* unlimitedButton() const { return m_unlimited; }

protected:
    // A scene of its own: nothing beneath to keep touches from.
    eng::SwallowLayer* addSwallowLayer() override { return nullptr; }
    eng::Node* buildPanel() override;
    const char* panelPicture() const override { return "Tip_lives_target.png"; }
    eng::Vec2 panelCentre() const override;
    bool buildContent() override;
    eng::Vec2 closeButtonPlace() const override;
    // Shown and gone at once.
    void runOpening() override {}
    eng::FiniteTimeAction* closingAnimation() override;
    // Back to the scene beneath.
    void dismiss() override;

private:
    GetLifeScene() = default;

    eng::MenuItem* m_fullLives = nullptr;
    eng::MenuItem* m_unlimited = nullptr;
};

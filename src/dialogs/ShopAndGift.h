// The shop dialog: coins buy boosters at the dialog's own prices, one at a
// time, straight into the stock. Opened over the world map, a level, the
// wheel and the get-lives screen; the caller adds it at a z-order of its own.
#pragma once

#include <array>

#include "level/DialogLayer.h"

namespace eng {
class MenuItem;
class Node;
class Ref;
}  // namespace eng

class ShopAndGift : public DialogLayer {
public:
    // The page set of the boosters; every opening asks for it.
    static constexpr int kBoosterPage = 3;
    static constexpr int kOfferCount = 5;

    // One booster on sale. Buttons are numbered 1 to 5 like the booster bar,
    // whose numbers give the stock name and picture; the price is the shop's
    // own, not the configured one the booster bar pays.
    struct Offer {
        int button;
        const char* priceLabel;
        int price;
    };
    static const std::array<Offer, kOfferCount>& offers();

    // Builds the dialog on page set `mode`; the caller adds it over its scene.
    static ShopAndGift* create(int mode);

    // The page set the last dialog was built with.
    static int shopmode;
    // The open dialog's panel, which the opening and closing scale.
    static eng::Node* bg_n;
    // The open dialog.
    static ShopAndGift* GetshopDelegate;
    // Launch values of the three above.
    static void resetShopState();

    bool init() override;
    void onExit() override;

    // Buys one of the booster on `button` when the balance covers its price.
    void menuBuyProp(eng::Ref* sender, int button);
    void menuCloseCallback(eng::Ref* sender);
    // Which of the dialog's pages show their buttons; the boosters are the
    // only page, so there is nothing to switch.
    void setShopBtnshow(bool first, bool second, bool third);

    // Read back by tests.
    eng::MenuItem* buyButton(int button) const;

protected:
    const char* panelPicture() const override { return "shopCenter_bg.png"; }
    eng::Vec2 panelCentre() const override;
    bool buildContent() override;
    eng::Vec2 closeButtonPlace() const override;

private:
    ShopAndGift() = default;
    void addOffer(const Offer& offer, eng::Vec2 at);

    std::array<eng::MenuItem*, kOfferCount> m_buy{};
};

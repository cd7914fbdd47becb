// The wheel of fortune over the world map: one free spin a day, then spins
// for a price in coins that rises with each paid spin of the day, and the
// reward of the sector the wheel stops on.
#pragma once

#include <array>
#include <string>

#include "level/DialogLayer.h"

namespace eng {
class Label;
class MenuItem;
class Sprite;
}  // namespace eng

class SpinWheel;

class SpinDialog : public DialogLayer {
public:
    static constexpr int kSectorCount = 7;
    // A paid spin costs this many coins times the stored factor.
    static constexpr int kPriceStep = 30;
    static constexpr int kResultZ = 20;
    static constexpr int kFrameAnimationTag = 7101;
    static constexpr float kResultTime = 2.f;

    struct Sector {
        const char* name;
        const char* picture;
        const char* stockName;  // "coins", a booster, or nothing
        int count;
    };
    // Sector 0 first, in the order the wheel picture shows them.
    static const std::array<Sector, kSectorCount>& sectors();
    static const Sector* findSector(const std::string& name);

    static SpinDialog* create();

    bool isSpinning() const { return m_spinning; }
    // The factor of the next paid spin's price.
    int paidSpins() const { return m_paid; }
    int price() const { return m_paid * kPriceStep; }
    SpinWheel* wheel() const { return m_wheel; }
    eng::MenuItem* spinButton() const { return m_spin; }
    // Either shown: the free-spin sign, or the coin with the price.
    eng::Sprite* freeSign() const { return m_freeSign; }
    eng::Label* priceLabel() const { return m_price; }

protected:
    SpinDialog() = default;
    eng::SwallowLayer* addSwallowLayer() override;
    const char* panelPicture() const override { return "spin_frame_1.png"; }
    eng::Vec2 panelCentre() const override;
    bool buildContent() override;
    eng::MenuItem* buildCloseButton() override;
    void onCloseButton(eng::Ref* sender) override;

private:
    void onSpin();
    void onResult(const std::string& sector);
    void showPrice();
    static void grant(const Sector& sector);

    SpinWheel* m_wheel = nullptr;
    eng::MenuItem* m_spin = nullptr;
    eng::Sprite* m_freeSign = nullptr;
    eng::Sprite* m_coin = nullptr;
    eng::Label* m_price = nullptr;
    int m_paid = 1;
    bool m_spinning = false;
};

// The daily sign-in calendar: seven tiles of the week-long cycle, ticks on the
// days already taken, and the sign-in button that grants today's reward from
// the calendar's own table.
#pragma once

#include <array>

#include "level/DialogLayer.h"

namespace eng {
class MenuItem;
class Sprite;
}  // namespace eng

class DailyRewardLayer : public DialogLayer {
public:
    static constexpr int kDays = 7;
    static constexpr int kRaysZ = 1000;
    static constexpr int kPictureZ = 1001;
    static constexpr int kCoverZ = 999;
    static constexpr int kTickZ = 10;

    enum class Grant { Booster, Coins, LifeBottle, MovesBottle };
    struct DayReward {
        Grant grant;
        const char* stockName;  // the booster, or the coin kind
        int count;
        const char* picture;
    };
    // Day 1 first.
    static const std::array<DayReward, kDays>& rewardTable();
    // The calendar day the dialog shows as today (1 to 7), or, once today's
    // reward is taken, the day after it (up to 8).
    static int shownDay();

    static DailyRewardLayer* create();

    int day() const { return m_day; }
    eng::MenuItem* signInButton() const { return m_signIn; }
    // Tile of day d (1 to 7) and its tick.
    eng::Sprite* tile(int d) const { return m_tiles[size_t(d - 1)]; }
    eng::Node* tick(int d) const;

protected:
    DailyRewardLayer() = default;
    const char* panelPicture() const override { return "Diary_bg.png"; }
    bool buildContent() override;
    eng::Vec2 closeButtonPlace() const override;
    void onClosed() override;

private:
    void addTile(int d);
    void onSignIn();
    static void grant(const DayReward& reward);
    void celebrate(const DayReward& reward);

    int m_day = 1;
    eng::MenuItem* m_signIn = nullptr;
    std::array<eng::Sprite*, kDays> m_tiles{};
};

// The inventory: the boosters in stock and the two bottles, in nine slots.
// Tapping an item shows a bubble with its name and what it does; the bubbles
// of the life and moves bottles carry a use button.
#pragma once

#include <array>
#include <vector>

#include "level/DialogLayer.h"

namespace eng {
class Label;
class MenuItem;
class Node;
class Ref;
}  // namespace eng

class PackageLayer : public DialogLayer {
public:
    static constexpr int kSlotCount = 9;
    // Items 0 to 4 are the boosters 1 to 5 of the booster bar; then the bottles.
    static constexpr int kBoosterItems = 5;
    static constexpr int kLifeBottle = 5;
    static constexpr int kMovesBottle = 6;
    static constexpr int kItemCount = 7;
    static constexpr int kBubbleZ = 11;
    // What a life bottle gives outside an unlimited period.
    static constexpr int kBottleLives = 5;

    // Built anew for each opening; the caller adds it over its scene.
    static PackageLayer* create();

    // The owned items in item order, and their counts.
    void initPackage();
    // An item was tapped: its bubble replaces the one shown.
    void MenuPackageCallBack(eng::Ref* sender, int item);
    // The use button of a bottle's bubble.
    void MenuPackageActionCallBack(eng::Ref* sender, int item);
    void menucloseCallBack(eng::Ref* sender);
    // The bubble of `item`, beside `position` (the item's button, panel space).
    eng::Node* CreateMessage(eng::Vec2 position, int item);

    // The texts shown for an item.
    static const char* itemName(int item);
    static const char* itemDescription(int item);

    // Read back by tests.
    const std::vector<int>& ownedItems() const { return m_items; }
    const std::vector<int>& ownedCounts() const { return m_counts; }
    eng::MenuItem* itemButton(int item) const;
    eng::Label* countLabel(int item) const;
    const std::vector<eng::Node*>& slots() const { return m_slots; }
    eng::Node* bubble() const { return m_bubble; }
    eng::MenuItem* useButton() const { return m_use; }

protected:
    eng::SwallowLayer* addSwallowLayer() override;
    eng::Node* buildPanel() override;
    const char* panelPicture() const override { return "Package_bgbg.png"; }
    bool buildContent() override;
    eng::Vec2 closeButtonPlace() const override;
    // Shown at once; shrinks away when closed.
    void runOpening() override {}
    eng::FiniteTimeAction* closingAnimation() override;

private:
    PackageLayer() = default;
    static int countOf(int item);
    void removeBubble();
    void showCount(int item, int count);
    void flyLifeBottle();

    std::vector<int> m_items;
    std::vector<int> m_counts;
    std::vector<eng::Node*> m_slots;
    std::array<eng::MenuItem*, kItemCount> m_buttons{};
    std::array<eng::Label*, kItemCount> m_labels{};
    eng::Node* m_bubble = nullptr;
    eng::MenuItem* m_use = nullptr;
};

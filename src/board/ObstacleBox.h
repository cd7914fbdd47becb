// An obstacle (or a syrup tile) bound to one cell. Its reactions to hits and
// its end-of-move actions come with the obstacle rules.
#pragma once

#include "engine/Sprite.h"

class ObstacleBox : public eng::Sprite {
public:
    static ObstacleBox* create(int kind, int row, int col);
    bool init() override;
    // The frame name for a kind: "null.png", "Candy%d.png" or "Obstacle%d.png".
    static std::string frameNameForKind(int kind);

    // Reactions to a hit (the board decides which one applies).
    void doActionCandyMachine();
    void doActionHoneyBee();
    void doActionStone();
    // Also takes the cover off a candy that is cleared.
    void doActionIce();
    void doActionSugarPacked();
    void doActionMonster();
    static constexpr int kMachineStarTag = 1111;

    int m_kind = 0;
    int m_row = 0;
    int m_col = 0;
    bool m_armed = true;
    int m_hitCount = 1;
    bool m_restTurn = false;
    bool m_charged = false;

protected:
    ObstacleBox() = default;

public:
    // The booster highlight, as on candies.
    void AddToolTipEff();
    void RemoveToolTip();
};

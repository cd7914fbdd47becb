// A movable piece: candy, cake stage or the collectible, bound to one cell.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/Sprite.h"
#include "board/ToolTipEff.h"
#include "engine/Types.h"

namespace eng {
class Label;
}

// The sprite sheet every piece's frame comes from.
inline constexpr const char* kCandySheet = "Candy.plist";

class CandyBox : public eng::Sprite {
public:
    static constexpr int kToolTipTag = tooltip::kTag;

    static CandyBox* create(int type, int row, int col);
    // A piece drawn from the level's spawn list.
    static CandyBox* createRandomBox(int row, int col);
    bool init() override;

    // The 78 x 78 touch rectangle around the piece's current position.
    eng::Rect getBoxRect() const;
    // Plays the queued one-cell steps and a squash; answers their duration.
    float move(std::function<void()> callback = {});
    void SetLabelNumber(int n);
    void ResetCandy_CakeType(int newType, float delay);
    void AddToolTipEff();
    void RemoveToolTip();

    std::vector<std::pair<float, float>> m_moveSteps;
    int m_type = 0;
    int m_row = 0;
    int m_col = 0;
    int m_labelNumber = 1;
    eng::Label* m_numberLabel = nullptr;
    int m_bombCount = 9;
    eng::Label* m_bombLabel = nullptr;

protected:
    CandyBox() = default;
};

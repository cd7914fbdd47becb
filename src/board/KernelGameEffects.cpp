// The clear step: what happens to a run from the moment match detection hands
// it over until the refill is scheduled. Candies are cleared and reported,
// markers lying in the run fire, a long run leaves its own marker, numbers and
// jam spread, cakes merge. Markers are taken out of the grid before they fire,
// so every marker fires at most once and chains end.
#include <algorithm>
#include <string>
#include <utility>

#include "board/BoardEffects.h"
#include "board/BoardHud.h"
#include "board/BoardSound.h"
#include "board/BoardTypes.h"
#include "board/CandyBox.h"
#include "board/EffBox.h"
#include "board/GameRandom.h"
#include "board/KernelGame.h"
#include "board/ObstacleBox.h"
#include "board/ObstacleKinds.h"
#include "board/PlayState.h"
#include "board/RugBox.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

using namespace eng;

namespace {

// Time from a colour marker firing to its targets being cleared.
constexpr float kColourDelay = 1.1f;
// Time from a colour marker firing to the cakes it raised being done.
constexpr float kColourCakeDelay = 1.6f;
// Wait between the last clear of a chain and the refill.
constexpr float kRefillMargin = 0.4f;
constexpr int kMarkerZ = 2;

bool contains(const CellList& cells, int row, int col) {
    return std::find(cells.begin(), cells.end(), Cell{row, col}) != cells.end();
}

// The cell holds a cover over its candy (syrup is a floor, not a cover).
bool isCovered(int row, int col) {
    const ObstacleBox* obstacle = KernelGame::ObstacleBox_Arr[row][col];
    return obstacle && obstacle::kind(obstacle->m_kind).under != obstacle::Under::Free;
}

// Line sweeps fly from the marker's cell: a frame, a rotation, a distance.
struct Sweep {
    const char* frame;
    float rotation;
    Vec2 by;
    int z;
};

void playSweeps(KernelGame* board, Vec2 at, std::initializer_list<Sweep> sweeps) {
    for (const Sweep& s : sweeps) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(s.frame);
        if (!sprite) continue;
        sprite->setPosition(at);
        sprite->setRotation(s.rotation);
        board->addChild(sprite, s.z);
        sprite->runAction(Sequence::create(MoveBy::create(0.5f, s.by), RemoveSelf::create()));
    }
}

}  // namespace

// ---------------------------------------------------------------- the run

void KernelGame::doPepperActionWithEff(int row, int col, const CellList& cells, int shape) {
    if (shapeObserver) shapeObserver(row, col, cells, shape);
    boardHud().hideHint();
    stopHintTimer();
    playFallSound(m_combo);
    ++m_combo;
    ControlTouch = true;

    CellList all = cells;
    all.emplace_back(row, col);

    // One syrup-coated candy in the run and none of it counts.
    bool collect = true, hasJam = false;
    for (const auto& [r, c] : all) {
        if (const CandyBox* candy = CandyBox_Arr[r][c]; candy && code::isSyrupCoated(candy->m_type)) collect = false;
        if (RugBox_Arr[r][c]) hasJam = true;
    }
    if (collect) CollEctNumShow(all, getPoint(row, col));

    // Markers in the run fire before any of its candies goes.
    const float delay = doEffCenter(all, hasJam);

    CandyNumberSetBack(all);
    doAroundCandyNumberAction(all);

    CellList newJam;
    if (hasJam) {
        for (const auto& [r, c] : all) {
            if (RugBox_Arr[r][c] || ObstacleBox_Arr[r][c]) continue;
            if (RugBox* jam = layJam(r, c)) {
                newJam.emplace_back(r, c);
                runAfter(jam, delay, [jam] { jam->ShowRugBoxAni(); });
            }
        }
    }

    const Vec2 centre = getPoint(row, col);
    for (const auto& [r, c] : cells) {
        CandyBox* candy = CandyBox_Arr[r][c];
        if (!candy) continue;
        if (code::isCake(candy->m_type) && candy->m_type <= 2) {
            if (isCovered(r, c)) {
                // Only the cover goes; the cake stays in its cell.
                doClearCandy(candy, true, true);
                continue;
            }
            if (m_effDelay < 0.5f) m_effDelay = 0.4f;
            if (Sprite* flyer = Sprite::createWithSpriteFrameName("Candy" + std::to_string(candy->m_type) + ".png")) {
                flyer->setPosition(getPoint(r, c));
                addChild(flyer, 10);
                flyer->runAction(Sequence::create(MoveTo::create(0.3f, centre), RemoveSelf::create()));
            }
            CandyBox_Arr[r][c] = nullptr;
            doClearCandy(candy, true, true);
        } else if (candy->m_type >= 11) {
            if (CanMove(r, c)) CandyBox_Arr[r][c] = nullptr;
            doClearCandy(candy, collect, !contains(newJam, r, c));
        }
    }

    if (CandyBox* candy = CandyBox_Arr[row][col]) {
        if (candy->m_type <= 10) {
            if (ObstacleBox* cover = ObstacleBox_Arr[row][col]) {
                ObstacleBox_Arr[row][col] = nullptr;
                cover->doActionIce();
            }
            candy->ResetCandy_CakeType(candy->m_type + 1, 0.3f);
        } else {
            if (CanMove(row, col)) CandyBox_Arr[row][col] = nullptr;
            doClearCandy(candy, collect, !contains(newJam, row, col));
        }
    }

    if (shape != code::kShapeThree) {
        boardHud().praise(shape);
        placeMarker(shape, row, col, kMarkerZ);
    }

    // Only the innermost resolution of a chain schedules the refill.
    if (ValidationAll(false)) {
        ValidationAll(true);
        return;
    }
    const float wait = m_effDelay + kRefillMargin;
    m_effDelay = 0.f;
    scheduleRefill(wait);
}

void KernelGame::scheduleRefill(float wait) {
    ++m_refillsPending;
    runAfter(this, wait, [this] {
        --m_refillsPending;
        FillCandy();
    });
}

void KernelGame::delayedClearDone() {
    if (--m_clearsPending > 0 || !(m_refillHeld || m_bonusFillHeld)) return;
    runAfter(this, kRefillMargin, [this] {
        if (m_clearsPending > 0) return;  // a later wave has begun: its end releases them
        m_effDelay = 0.f;                 // every slow effect of the chain is over
        if (std::exchange(m_bonusFillHeld, false)) GameWinFill();
        if (std::exchange(m_refillHeld, false)) FillCandy();
    });
}

EffBox* KernelGame::placeMarker(int kind, int row, int col, int z) {
    if (EffBox* old = EffBox_Arr[row][col]) {
        EffBox_Arr[row][col] = nullptr;
        old->reMoveSelf();
    }
    EffBox* marker = EffBox::create(kind, row, col);
    if (!marker) return nullptr;
    marker->attachToBoard(this, z);
    EffBox_Arr[row][col] = marker;
    return marker;
}

RugBox* KernelGame::layJam(int row, int col) {
    RugBox* jam = RugBox::create(row, col);
    if (!jam) return nullptr;
    RugBox_Arr[row][col] = jam;
    jam->setPosition(getPoint(row, col));
    addChild(jam, 2);
    hudCollect(code::kJamTarget, 1, Vec2(0, 0));
    return jam;
}

// ---------------------------------------------------------------- one candy

void KernelGame::doClearCandy(CandyBox* piece, bool collect, bool burst) {
    if (!piece) return;
    const int row = piece->m_row, col = piece->m_col;
    doClearAroundObs(row, col);
    if (inGrid(row, col) && isCovered(row, col)) {
        ObstacleBox* cover = ObstacleBox_Arr[row][col];
        ObstacleBox_Arr[row][col] = nullptr;
        cover->doActionIce();
        // A candy still in its cell is freed, not cleared; one that has left
        // it (a finished cake) goes on leaving.
        if (CandyBox_Arr[row][col] == piece) return;
    }
    const int type = piece->m_type;
    if (collect) hudCollect(type, piece->m_labelNumber, piece->getPosition());
    // A piece must never leave the board while its cell still refers to it.
    if (inGrid(row, col) && CandyBox_Arr[row][col] == piece) CandyBox_Arr[row][col] = nullptr;
    if (type <= code::kCollectible) {
        piece->removeFromParent();
        return;
    }
    if (burst) {
        std::vector<std::string> frames;
        char name[32];
        for (int k = 1; k <= 6; ++k) {
            std::snprintf(name, sizeof name, "Candy_eff%d%d.png", type / 10, k);
            frames.emplace_back(name);
        }
        playOnceAt(this, getPoint(row, col), 3, frames, 0.1f);
    }
    piece->removeFromParent();
    boardHud().addScore(20);
}

void KernelGame::doClearAroundObs(int row, int col) {
    const Cell around[] = {{row + 1, col}, {row - 1, col}, {row, col + 1}, {row, col - 1}};
    for (const auto& [r, c] : around)
        if (inGrid(r, c) && ObstacleBox_Arr[r][c]) ObstacleAction(r, c, false);
}

void KernelGame::onCakeRaised(CandyBox* cake, int stage) {
    doClearAroundObs(cake->m_row, cake->m_col);
    if (stage == 3) doClearCandy(cake, true, true);
    if (ValidationAll(false)) ValidationAll(true);
}

// ---------------------------------------------------------------- markers

float KernelGame::fireMarker(int row, int col, int skipKind, bool withJam, const CellList* exclude) {
    if (!inGrid(row, col)) return 0.f;
    EffBox* marker = EffBox_Arr[row][col];
    if (!marker) return 0.f;
    EffBox_Arr[row][col] = nullptr;
    const int kind = marker->m_kind;
    marker->reMoveSelf();
    if (kind == skipKind) return 0.f;
    switch (kind) {
        case code::kShapeFive:
            m_effDelay = std::max(m_effDelay, kColourDelay);
            doEff_ColorPower(row, col, exclude ? *exclude : CellList{{row, col}}, withJam);
            return kColourDelay;
        case code::kShapeCross: doEff_CrossPower(row, col, withJam); break;
        case code::kShapeRowFour: doEff_RowPower(row, col, withJam); break;
        case code::kShapeColumnFour: doEff_ColPower(row, col, withJam); break;
        default: break;
    }
    return 0.f;
}

float KernelGame::doEffCenter(int row, int col, int skipKind, bool withJam) {
    return fireMarker(row, col, skipKind, withJam, nullptr);
}

float KernelGame::doEffCenter(const CellList& cells, bool withJam) {
    float delay = 0.f;
    for (const auto& [r, c] : cells) delay = std::max(delay, fireMarker(r, c, -1, withJam, &cells));
    return delay;
}

// ---------------------------------------------------------------- lines

void KernelGame::sweepLine(int row, int col, bool alongColumn, const CellList& newJam) {
    const int count = alongColumn ? Row_InMap : Col_InMap;
    for (int i = 0; i < count; ++i) {
        const int r = alongColumn ? i : row, c = alongColumn ? col : i;
        if (r == row && c == col) continue;
        if (CandyBox* candy = CandyBox_Arr[r][c]; candy && candy->m_type > 10) {
            // A chained marker never spreads jam. Its lines may come back
            // round and clear this very candy: then it is gone already.
            eng::RefPtr<CandyBox> keep(candy);
            doEffCenter(r, c, 0, false);
            if (CandyBox_Arr[r][c] == candy) {
                if (CanMove(r, c)) CandyBox_Arr[r][c] = nullptr;
                doClearCandy(candy, true, !contains(newJam, r, c));
            }
        }
        if (ObstacleBox_Arr[r][c]) ObstacleAction(r, c, true);
    }
}

void KernelGame::doEff_RowPower(int row, int col, bool withJam) {
    const CellList newJam = withJam ? RugBox_RowPower(row, col) : CellList{};
    boardHud().addScore(100);
    sweepLine(row, col, true, newJam);
    const Vec2 at = getPoint(row, col);
    playSweeps(this, at, {{"effLine.png", 0, Vec2(0, 1280), 111110}, {"effLine.png", -180, Vec2(0, -1280), 111110}});
    playOnceAt(this, at, 111110, numberedFrames("hensu_eff%d.png", 1, 5), 0.1f);
    playBoardSound("lineorrowclear.mp3");
}

void KernelGame::doEff_ColPower(int row, int col, bool withJam) {
    const CellList newJam = withJam ? RugBox_ColPower(row, col) : CellList{};
    boardHud().addScore(100);
    sweepLine(row, col, false, newJam);
    const Vec2 at = getPoint(row, col);
    playSweeps(this, at, {{"effLine.png", 90, Vec2(800, 0), 111110}, {"effLine.png", -90, Vec2(-800, 0), 111110}});
    playOnceAt(this, at, 111110, numberedFrames("hensu_eff%d.png", 1, 5), 0.1f);
    playBoardSound("lineorrowclear.mp3");
}

void KernelGame::doEff_CrossPower(int row, int col, bool withJam) {
    // Both lines spread their jam before anything is cleared.
    const CellList columnJam = withJam ? RugBox_RowPower(row, col) : CellList{};
    const CellList rowJam = withJam ? RugBox_ColPower(row, col) : CellList{};
    boardHud().addScore(150);
    sweepLine(row, col, true, columnJam);
    sweepLine(row, col, false, rowJam);
    playSweeps(this, getPoint(row, col),
               {{"cross_line.png", 90, Vec2(-800, 0), 3},
                {"cross_line.png", 90, Vec2(800, 0), 4},
                {"cross_line.png", 0, Vec2(0, -1280), 5},
                {"cross_line.png", 0, Vec2(0, 1280), 6}});
    playBoardSound("lineorrowclear.mp3");
}

// ---------------------------------------------------------------- colour

void KernelGame::doEff_ColorPower(int row, int col, const CellList& exclude, bool withJam) {
    boardHud().addScore(200);
    const CandyBox* source = CandyBox_Arr[row][col];
    if (!source) return;
    const int colour = source->m_type / 10;
    const Vec2 from = getPoint(row, col);
    for (int i = 0; i < Row_InMap; ++i) {
        for (int j = 0; j < Col_InMap; ++j) {
            if ((i == row && j == col) || contains(exclude, i, j)) continue;
            CandyBox* target = CandyBox_Arr[i][j];
            if (!target || target->m_type / 10 != colour) continue;

            bool burst = true;
            if (withJam && !RugBox_Arr[i][j]) {
                if (RugBox* jam = layJam(i, j)) {
                    jam->setVisible(false);
                    runAfter(jam, kColourDelay, [jam] {
                        jam->setVisible(true);
                        jam->ShowRugBoxAni();
                    });
                }
                burst = false;
            }

            // These clears may come after the refill that the run which
            // fired this marker scheduled (a chained wave does), so they hold
            // every fill until they are done.
            ++m_clearsPending;
            if (target->m_type <= 10) {
                target->ResetCandy_CakeType(target->m_type + 1, kColourDelay);
                m_effDelay = std::max(m_effDelay, kColourCakeDelay);
                runAfter(this, kColourCakeDelay, [this] { delayedClearDone(); });
            } else {
                if (CanMove(i, j)) CandyBox_Arr[i][j] = nullptr;
                // Something else may take the candy before its turn comes.
                // Held by the call itself, so a board torn down first frees it too.
                runAfter(this, kColourDelay, [this, held = eng::RefPtr<CandyBox>(target), i, j, burst, withJam] {
                    doEffCenter(i, j, code::kShapeFive, withJam);
                    if (held->getParent()) doClearCandy(held.get(), true, burst);
                    delayedClearDone();
                });
            }

            Sprite* bubble = Sprite::createWithSpriteFrameName("paopao.png");
            if (!bubble) continue;
            bubble->setPosition(from);
            bubble->setScale(0.1f);
            addChild(bubble, 5);
            const Vec2 to = getPoint(i, j);
            const float height = float(GameRandom::below(150)) * (GameRandom::below(2) ? 1.f : -1.f);
            bubble->runAction(Sequence::create(
                Spawn::create(ScaleTo::create(0.5f, 1.8f), JumpTo::create(0.5f, to, height, 1)),
                CallFunc::create([this, to] {
                    playOnceAt(this, to - Vec2(10, 0), 19999, numberedFrames("paopao_eff%02d.png", 1, 6), 0.1f);
                    playBoardSound("paopao.mp3");
                }),
                RemoveSelf::create()));
        }
    }
}

// ---------------------------------------------------------------- numbers

bool KernelGame::isCollect_CandyType(int type) const {
    if (type <= 9) return false;
    return PlayState::hasTarget(type);
}

void KernelGame::CandyNumberSetBack(const CellList& cells) {
    if (!m_numberTurn) return;
    for (int r = 0; r < Row_InMap; ++r) {
        for (int c = 0; c < Col_InMap; ++c) {
            CandyBox* candy = CandyBox_Arr[r][c];
            if (!candy || contains(cells, r, c)) continue;
            const ObstacleBox* syrup = TangjiangBox_Arr[r][c];
            if (candy->m_labelNumber > 1 && !syrup)
                candy->SetLabelNumber(1);
            else if (candy->m_type == 4 && syrup && code::isActiveSyrup(syrup->m_kind))
                candy->SetLabelNumber(3);
        }
    }
}

void KernelGame::doAroundCandyNumberAction(const CellList& cells) {
    if (!m_numberTurn) return;
    for (const auto& [row, col] : cells) {
        const Cell around[] = {{row + 1, col}, {row - 1, col}, {row, col + 1}, {row, col - 1}};
        for (const auto& [r, c] : around) {
            if (!inGrid(r, c) || contains(cells, r, c)) continue;
            CandyBox* candy = CandyBox_Arr[r][c];
            if (candy && candy->m_labelNumber == 1 && isCollect_CandyType(candy->m_type)) candy->SetLabelNumber(2);
        }
    }
    m_numberTurn = false;
}

void KernelGame::CollEctNumShow(const CellList& cells, Vec2 point) {
    if (cells.empty()) return;
    const CandyBox* first = CandyBox_Arr[cells[0].first][cells[0].second];
    if (!first || !isCollect_CandyType(first->m_type)) return;
    int sum = 0;
    for (const auto& [r, c] : cells)
        if (const CandyBox* candy = CandyBox_Arr[r][c]) sum += candy->m_labelNumber;
    // Appended, not "+" + ...: g++ 12 warns falsely about that temporary.
    std::string text = "+";
    text += std::to_string(sum);
    Label* label = Label::createWithBMFont("CollFont_" + std::to_string(first->m_type / 10) + ".fnt", text);
    if (!label) return;
    label->setPosition(point);
    addChild(label, 1111);
    label->runAction(
        Sequence::create(Spawn::create(ScaleTo::create(1.f, 2.5f), FadeTo::create(1.f, 50)), RemoveSelf::create()));
}

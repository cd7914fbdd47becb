// Obstacles on the board: which hits count, the actions they take at the end
// of a move (machines, syrup, monsters, bombs) and jam spreading along lines.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "board/BoardEffects.h"
#include "board/BoardHud.h"
#include "board/BoardSound.h"
#include "board/BoardTypes.h"
#include "board/CandyBox.h"
#include "board/GameRandom.h"
#include "board/KernelGame.h"
#include "board/ObstacleBox.h"
#include "board/ObstacleKinds.h"
#include "board/PlayState.h"
#include "board/RugBox.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

using namespace eng;

namespace {

// The machine code passes an obstacle kind here as well as candy types, so an emptied machine of
// kind 34 shows Candy34.png.
std::string candyFrame(int type) { return "Candy" + std::to_string(type) + ".png"; }

// The coated picture of each colour, red to purple.
const char* const kCoatedFrames[] = {"Candyred06.png", "Candyyellow06.png", "Candygreen06.png", "Candyblue06.png",
                                     "Candypurple06.png"};

// The splash is played on the candy itself, so the position is in the candy's own space: half its
// content size is its centre.
void splashSyrup(CandyBox* candy) {
    playOnceAt(candy, Vec2(candy->getContentSize().width / 2, candy->getContentSize().height / 2), 100,
               numberedFrames("game_eff_tangjiang_%d.png", 1, 4), 0.1f);
}

}  // namespace

// ---------------------------------------------------------------- hits

void KernelGame::ObstacleAction(int row, int col, bool direct) {
    // Callers may pass any cell. One outside the grid, without an obstacle, or whose obstacle was
    // already hit is ignored.
    if (!inGrid(row, col)) return;
    ObstacleBox* obstacle = ObstacleBox_Arr[row][col];
    if (!obstacle || !obstacle->m_armed) return;
    if (CanMove(row, col)) return;
    // Disarmed before the reaction runs: several cleared neighbours, or a clear the reaction
    // itself sets off, may hit the same obstacle again, and that hit must not count.
    obstacle->m_armed = false;
    const obstacle::Kind& kind = obstacle::kind(obstacle->m_kind);
    // Ice only breaks on a direct hit; a neighbour's clear leaves it ready.
    if (kind.directHitsOnly && !direct) {
        obstacle->m_armed = true;
        return;
    }
    // Kinds without behaviour stay disarmed and do nothing.
    if (kind.reaction) (obstacle->*kind.reaction)();
}

// Makes every obstacle ready for a hit again. Until this runs, an obstacle that ObstacleAction has
// disarmed ignores all further hits, so it belongs between moves and not inside a chain.
void KernelGame::doObstacleCenter() {
    for (int r = 0; r < Row_InMap; ++r)
        for (int c = 0; c < Col_InMap; ++c)
            if (ObstacleBox* obstacle = ObstacleBox_Arr[r][c]) obstacle->m_armed = true;
}

// ---------------------------------------------------------------- candy machines

void KernelGame::doCandyMachineAction() {
    // Every charged machine sends its candies at once; they all land together
    // and the board is looked at once when they have.
    struct Landing {
        // The cell is kept rather than the candy, because the candy lying there is looked up only
        // when the flyer lands.
        Cell cell;
        int type;
        // Null when the sprite could not be made; the candy in the cell still changes then.
        Sprite* flyer;
    };
    std::vector<Landing> landings;
    bool fired = false;
    for (int r = 0; r < Row_InMap; ++r) {
        for (int c = 0; c < Col_InMap; ++c) {
            ObstacleBox* machine = ObstacleBox_Arr[r][c];
            if (!machine || !machine->m_charged) continue;
            fired = true;
            ControlTouch = true;
            // Cleared at once, so one charge sends one set of candies.
            machine->m_charged = false;
            machine->removeChildByTag(ObstacleBox::kMachineStarTag);
            // Running actions are stopped before the position is set, so none of them can move the
            // machine out of its cell again.
            machine->stopAllActions();
            machine->setPosition(getPoint(r, c));
            const int colour = machine->m_kind / 10;
            // The tens digit is the colour and stays; the last digit becomes 4. A machine of kind
            // 31 turns into 34 and sends candies of type 31.
            machine->m_kind = colour * 10 + 4;
            const int emptyKind = machine->m_kind;
            machine->runAction(Sequence::create(playFrames(machineFrames(emptyKind), 0.1f),
                                                CallFunc::create([machine, emptyKind] {
                                                    machine->setSpriteFrame(candyFrame(emptyKind));
                                                })));

            // Three different colour candies, never bombs; fewer when the board
            // has fewer.
            size_t eligible = 0;
            // Counted first because the random picking below ends only when it has found enough
            // cells. This test must match the one in that loop: if it let in more candies, the
            // loop could run forever.
            for (int i = 0; i < Row_InMap; ++i)
                for (int j = 0; j < Col_InMap; ++j)
                    if (const CandyBox* candy = CandyBox_Arr[i][j];
                        candy && candy->m_type >= 11 && !code::isBombCandy(candy->m_type))
                        ++eligible;
            const size_t wanted = std::min<size_t>(3, eligible);
            CellList picks;
            while (picks.size() < wanted) {
                const Cell pick{GameRandom::below(Row_InMap), GameRandom::below(Col_InMap)};
                const CandyBox* candy = CandyBox_Arr[pick.first][pick.second];
                if (!candy || candy->m_type < 11 || code::isBombCandy(candy->m_type)) continue;
                // Keeps the picks of one machine apart. Two machines may still choose the same
                // cell, and then the later one in grid order decides its type, since landings are
                // applied in order.
                if (std::find(picks.begin(), picks.end(), pick) != picks.end()) continue;
                picks.push_back(pick);
            }

            const int newType = colour * 10 + 1;
            for (size_t k = 0; k < picks.size(); ++k) {
                Sprite* flyer = Sprite::createWithSpriteFrameName(candyFrame(newType));
                landings.push_back({picks[k], newType, flyer});
                if (!flyer) continue;
                flyer->setPosition(machine->getPosition());
                // Gives this machine's flyers different tags: for type 31 they are 131, 231 and
                // 331.
                flyer->setTag(newType + 100 * int(k + 1));
                flyer->setScale(0.3f);
                addChild(flyer, 100);
                // The jump height lies between -149 and 149, so some candies arc upwards and
                // others downwards.
                const float height = float(GameRandom::below(150)) * (GameRandom::below(2) ? 1.f : -1.f);
                flyer->runAction(Spawn::create(ScaleTo::create(0.8f, 1.f),
                                               JumpTo::create(0.8f, getPoint(picks[k].first, picks[k].second), height, 1)));
            }
        }
    }
    if (!fired) return;
    // The wait equals the flight time of the flyers. The list is captured by value because the
    // local one is gone by then.
    runAfter(this, 0.8f, [this, landings] {
        for (const Landing& l : landings) {
            // Looked up anew, since the cell may have been emptied during the flight; an empty
            // cell takes nothing.
            if (CandyBox* candy = CandyBox_Arr[l.cell.first][l.cell.second]) {
                candy->m_type = l.type;
                candy->setSpriteFrame(candyFrame(l.type));
            }
            if (l.flyer) l.flyer->removeFromParent();
        }
        // The call with false only asks whether there is a run, the one with true resolves it.
        // Input stays locked in that case, because the run goes on to its own clears and refill.
        if (ValidationAll(false))
            ValidationAll(true);
        else if (validationBoxs())
            showNoMoveNotice();
        else if (m_refillsPending == 0)  // a monster's meal still to be refilled keeps the lock
            ControlTouch = false;
    });
}

// ---------------------------------------------------------------- syrup

void KernelGame::uncoatCandy(CandyBox* candy) {
    const int colour = candy->m_type / 10;
    const int plain = colour * 10 + 1;
    // The type changes at once, so match checks already see a plain candy while the picture is
    // still changing. A coated candy of colour 3 becomes 31.
    candy->m_type = plain;
    std::vector<std::string> frames{candyFrame(plain)};
    // Colours count from 1 and the table from 0, hence the range check and the minus one. Any
    // other colour goes straight to its plain picture.
    if (colour >= 1 && colour <= 5) frames.insert(frames.begin(), kCoatedFrames[colour - 1]);
    candy->runAction(Sequence::create(playFrames(frames, 0.1f), JumpBy::create(0.2f, Vec2(0, 0), 20, 1),
                                      CallFunc::create([candy, plain] { candy->setSpriteFrame(candyFrame(plain)); })));
    splashSyrup(candy);
}

void KernelGame::doTangjiangcengAction() {
    log("zhi xing tangjiang ceng dongzuo");
    for (int r = 0; r < Row_InMap; ++r) {
        for (int c = 0; c < Col_InMap; ++c) {
            const ObstacleBox* syrup = TangjiangBox_Arr[r][c];
            CandyBox* candy = CandyBox_Arr[r][c];
            // Types below 11 are left alone, so cakes and collectibles on syrup get neither step.
            if (!syrup || !code::isActiveSyrup(syrup->m_kind) || !candy || candy->m_type < 11) continue;
            if (code::isSyrupCoated(candy->m_type)) {
                // A candy gets one step per pass: one uncoated now can have its number raised in a
                // later pass at the earliest.
                uncoatCandy(candy);
            } else if (candy->m_type % 10 == 1 && candy->m_labelNumber == 1 && isCollect_CandyType(candy->m_type)) {
                // Only a number of 1 is raised, to 3, so repeated passes do not add up.
                // CandyNumberSetBack spares numbers above 1 on syrup, so the 3 lasts while the
                // candy stays there.
                candy->SetLabelNumber(candy->m_labelNumber + 2);
                splashSyrup(candy);
            }
        }
    }
}

// The version for a single cell only takes the coat off; it never changes a number.
void KernelGame::doTangjiangcengAction(int row, int col) {
    if (!inGrid(row, col)) return;
    const ObstacleBox* syrup = TangjiangBox_Arr[row][col];
    CandyBox* candy = CandyBox_Arr[row][col];
    if (syrup && code::isActiveSyrup(syrup->m_kind) && candy && code::isSyrupCoated(candy->m_type)) uncoatCandy(candy);
}

// ---------------------------------------------------------------- monsters

void KernelGame::doMonsterEatAction() {
    if (!m_monsterTurn) return;
    // The flag is used up here, so further calls do nothing until it is set again.
    m_monsterTurn = false;
    // Taken first: a monster that moves on must not be met again further on.
    std::vector<ObstacleBox*> monsters;
    for (int r = 0; r < Row_InMap; ++r)
        for (int c = 0; c < Col_InMap; ++c)
            if (ObstacleBox* o = ObstacleBox_Arr[r][c];
                o && obstacle::kind(o->m_kind).endOfTurn == obstacle::EndOfTurn::MonsterEats)
                monsters.push_back(o);

    bool ate = false;
    for (ObstacleBox* monster : monsters) {
        const int row = monster->m_row, col = monster->m_col;
        if (monster->m_kind == code::kMonsterWeak) {
            // A weak monster loses one call to its rest, recovers on the next, and can eat on the
            // one after that, as both branches skip the meal.
            if (monster->m_restTurn) {
                monster->m_restTurn = false;
            } else {
                monster->m_kind = code::kMonster;
                monster->stopAllActions();
                monster->setSpriteFrame(ObstacleBox::frameNameForKind(code::kMonster));
            }
            continue;
        }
        CellList candidates;
        for (const Cell& n : {Cell{row - 1, col}, Cell{row + 1, col}, Cell{row, col - 1}, Cell{row, col + 1}}) {
            if (!inGrid(n.first, n.second)) continue;
            const CandyBox* candy = CandyBox_Arr[n.first][n.second];
            if (candy && candy->m_type != code::kCollectible && CanMove(n.first, n.second)) candidates.push_back(n);
        }
        // With no candy in reach the monster stays where it is and no refill is needed for it.
        if (candidates.empty()) continue;
        const Cell to = candidates[size_t(GameRandom::below(int(candidates.size())))];
        CandyBox* prey = CandyBox_Arr[to.first][to.second];
        ObstacleBox_Arr[row][col] = nullptr;
        // The grid changes before the animation does, so the next monster in the loop finds this
        // cell empty and two never go for the same candy.
        CandyBox_Arr[to.first][to.second] = nullptr;
        ControlTouch = true;
        ate = true;

        std::vector<std::string> frames = numberedFrames("monster_eat%d.png", 1, 7);
        frames.push_back("Obstacle72.png");
        const Vec2 target = getPoint(to.first, to.second);
        // Between leaving its old cell and the end of the eating frames the monster is in no grid
        // cell. It is entered in the new one, with row and column to match, before it moves there
        // on screen.
        monster->runAction(Sequence::create(playFrames(frames, 0.1f), CallFunc::create([monster, to] {
                                                ObstacleBox_Arr[to.first][to.second] = monster;
                                                monster->m_row = to.first;
                                                monster->m_col = to.second;
                                            }),
                                            MoveTo::create(0.2f, target)));
        // The prey has left the grid but stays on the board until it has shrunk away. It does not
        // pass through doClearCandy, so it brings no score and counts towards no target.
        prey->runAction(Sequence::create(DelayTime::create(0.2f),
                                         Spawn::create(ScaleTo::create(0.2f, 0.1f), MoveTo::create(0.2f, getPoint(row, col))),
                                         RemoveSelf::create()));
    }
    if (ate) {
        m_effDelay = 0.f;
        // One refill serves all monsters. It waits out eight eating frames of 0.1 s and the move
        // of 0.2 s, so every monster is back in the grid and its new cell is not filled.
        scheduleRefill(1.1f);
    }
}

// ---------------------------------------------------------------- bombs

void KernelGame::doBombCandyScheduleAction() {
    if (!m_bombTurn) return;
    m_bombTurn = false;
    for (int r = 0; r < Row_InMap; ++r) {
        for (int c = 0; c < Col_InMap; ++c) {
            CandyBox* candy = CandyBox_Arr[r][c];
            if (!candy || !code::isBombCandy(candy->m_type)) continue;
            // The count goes down only together with its label. A bomb showing 1 drops to 0 and
            // explodes in this same call.
            if (candy->m_bombLabel) {
                --candy->m_bombCount;
                candy->m_bombLabel->setString(std::to_string(candy->m_bombCount));
                candy->m_bombLabel->runAction(
                    Sequence::create(ScaleTo::create(0.1f, 1.3f), ScaleTo::create(0.1f, 1.f)));
            }
            if (candy->m_bombCount != 0) continue;
            log("----Game Over---bomb_explode");
            ControlTouch = true;
            playOnceAt(this, getPoint(r, c), 10, numberedFrames("bomb_explosing_0%d.png", 1, 7), 0.1f);
            playBoardSound("boom.mp3");
            // The delay lets the seven explosion frames of 0.1 s play out before the level ends.
            runAfter(this, 0.7f, [this] {
                // Several bombs may go off on one move; one result screen.
                if (m_bombLost) return;
                m_bombLost = true;
                // The result is set before hudEndLevel, which also ends a won level.
                PlayState::win = false;
                hudEndLevel();
            });
        }
    }
}

// ---------------------------------------------------------------- jam along lines

CellList KernelGame::spreadJam(int row, int col, int dRow, int dCol, bool logLeft) {
    // Walks outwards from the marker on both sides at once: from row 4 along a column it looks at
    // rows 3 and 5, then 2 and 6. Each side stops by itself at the edge or at a blocking obstacle.
    // The step must not be zero in both directions, or the walk may never end.
    CellList reached;
    bool sides[2] = {true, true};
    for (int i = 1; sides[0] || sides[1]; ++i) {
        for (int s = 0; s < 2; ++s) {
            if (!sides[s]) continue;
            const int sign = s == 0 ? -1 : 1;
            const int r = row + sign * dRow * i, c = col + sign * dCol * i;
            if (!inGrid(r, c)) {
                sides[s] = false;
                continue;
            }
            if (logLeft && s == 0) log("rugcoleff row:%d, col:%d", r, c);
            const ObstacleBox* obstacle = ObstacleBox_Arr[r][c];
            if (obstacle && !code::isGapOrVoid(obstacle->m_kind)) {
                sides[s] = false;
                continue;
            }
            // Gap and void cells let the jam through without taking any.
            if (!obstacle && !RugBox_Arr[r][c]) reached.emplace_back(r, c);
        }
    }
    // Jam is laid only once the walk is over. Cells that had jam before are passed over but not
    // listed, so the result holds the newly reached cells, which sweepLine clears without a burst.
    for (const auto& [r, c] : reached)
        if (RugBox* jam = layJam(r, c)) jam->ShowRugBoxAni();
    return reached;
}

// The row step is 1, so this jam runs up and down the column, the same line doEff_RowPower sweeps.
CellList KernelGame::RugBox_RowPower(int row, int col) { return spreadJam(row, col, 1, 0, false); }

// The counterpart runs left and right along the row, as doEff_ColPower does; the last argument
// only turns on the log for the left side.
CellList KernelGame::RugBox_ColPower(int row, int col) { return spreadJam(row, col, 0, 1, true); }

// The board of the level being played. Its grids are class-wide so the
// display, the scene and every board module reach them without a reference;
// only one board exists at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "board/BoardTypes.h"
#include "engine/Scene.h"

namespace eng {
class Node;
class Sprite;
class TMXTiledMap;
}  // namespace eng

class CandyBox;
class EffBox;
class ObstacleBox;
class RugBox;

// The cells the tutorial tips point at, one pair of lists per tip 1 to 6:
// `first` from the codes 201-209, `second` from every code above 200.
struct TipCellLists {
    CellList first[6];
    CellList second[6];
    void clear() {
        for (auto& l : first) l.clear();
        for (auto& l : second) l.clear();
    }
};

class KernelGame : public eng::Layer {
public:
    // --- class-wide board state ---
    static int Row_InMap;
    static int Col_InMap;
    static CandyBox* CandyBox_Arr[kMaxGrid][kMaxGrid];
    static ObstacleBox* ObstacleBox_Arr[kMaxGrid][kMaxGrid];
    static ObstacleBox* TangjiangBox_Arr[kMaxGrid][kMaxGrid];
    static RugBox* RugBox_Arr[kMaxGrid][kMaxGrid];
    static eng::Sprite* guandianBox_Arr[kMaxGrid][kMaxGrid];
    static bool ControlTouch;
    static bool HasPlay_4_Level;
    static KernelGame* myKernelGame;
    static bool sound_on;
    static bool music_on;

    // Empties every class-wide grid and member (tests; a new board does the same).
    static void resetBoardState();
    // Empties the candy, obstacle, syrup and jam layers.
    static void clearPieceGrids();

    static KernelGame* create();
    KernelGame();
    ~KernelGame() override;
    void update(float dt) override;
    bool init() override;

    // --- booster bar (tools 1 to 5) ---
    void initUI();
    void initTool(int tool, eng::Vec2 home, std::string icon, int price);
    // Marks what the tool would act on if released at `point` (board space).
    void showTipWithTool(int tool, eng::Vec2 point);
    void doTool(int tool, int row, int col);
    void SetToolsPosBack(int tool);
    void menuToolsBuyCallBack(int tool);
    // The booster page of the shop, over the game scene at z-order `z`.
    static void openBoosterShop(int z);
    // The tool's frame, icon and stock label on the board (nothing before initUI).
    eng::Node* toolFrame(int tool) const;
    eng::Sprite* toolIcon(int tool) const;
    eng::Node* toolLabel(int tool) const;
    eng::Node* toolBuyButton(int tool) const;
    // True while the tool's first-time introduction is playing.
    bool isIntroducingTool(int tool) const;

    // --- building (map loading) ---
    void initMap(int unused);
    void initguandian();
    void initMapFrame();
    // The tutorial cells found by the map go here (the game scene's lists).
    void setTipCellLists(TipCellLists* lists) { m_tipCells = lists ? lists : &m_ownTipCells; }
    const TipCellLists& tipCellLists() const { return *m_tipCells; }

    // --- queries ---
    eng::Vec2 getPoint(int row, int col) const;
    CandyBox* getCandyItem(int row, int col) const;
    ObstacleBox* getObstacleItem(int row, int col) const;
    bool CanMove(int row, int col) const;
    bool isFull(int row, int col) const;
    bool isEmptyBoxOrCrossBoder(int row, int col) const;
    static bool inGrid(int row, int col) { return row >= 0 && row < Row_InMap && col >= 0 && col < Col_InMap; }
    // Holds a movable piece or an obstacle other than gap and void.
    bool isPlayingCell(int row, int col) const;

    // --- clearing and effect markers ---
    // Fires the marker at a cell (any kind but `skipKind`); answers the wait a
    // colour effect needs (1.1 s), else 0.
    float doEffCenter(int row, int col, int skipKind, bool withJam);
    // Fires every marker lying in a run; a colour marker spares the run.
    float doEffCenter(const CellList& cells, bool withJam);
    // Kind 12 clears the marker's column, kind 22 its row, kind 3 both.
    void doEff_RowPower(int row, int col, bool withJam);
    void doEff_ColPower(int row, int col, bool withJam);
    void doEff_CrossPower(int row, int col, bool withJam);
    // Every candy of the colour standing on the marker, `exclude` spared.
    void doEff_ColorPower(int row, int col, const CellList& exclude, bool withJam);
    // Collection numbers after a swap: back to 1 away from the run, 2 next to it.
    void CandyNumberSetBack(const CellList& cells);
    void doAroundCandyNumberAction(const CellList& cells);
    // The "+N" the run collects, shown at `point`.
    void CollEctNumShow(const CellList& cells, eng::Vec2 point);
    // A colour candy code the level collects.
    bool isCollect_CandyType(int type) const;
    // A new marker of `kind` at the cell (replacing one there), in EffBox_Arr.
    EffBox* placeMarker(int kind, int row, int col, int z);
    // A new jam tile at the cell, reported to the display.
    RugBox* layJam(int row, int col);

    // --- obstacles and floor layers ---
    // One hit on the obstacle at the cell; `direct` for lines and boosters.
    void ObstacleAction(int row, int col, bool direct);
    // Every obstacle may react again (start of each settle step).
    void doObstacleCenter();
    // End of the move, in this order after the character's bite.
    void doCandyMachineAction();
    void doTangjiangcengAction();
    void doMonsterEatAction();
    void doBombCandyScheduleAction();
    // Jam along the column (row) of a firing line; answers the cells that got it.
    CellList RugBox_RowPower(int row, int col);
    CellList RugBox_ColPower(int row, int col);

    // --- end-of-level bonus (the glow and the start are declared below) ---
    void GameWinFill();
    // After the bonus refill: resolve runs, hand out the moves, or end.
    void doBonusStep();
    // Each move left becomes a line marker brought by a star.
    void ShowMoveReward();

    // --- match detection ---
    bool ValidationItem(int row, int col, bool doIt);
    bool ValidationAll(bool doIt);
    bool ValidationX(int row, int col) const;
    bool ValidationY(int row, int col) const;
    // Runs through a centre: the length and the other cells in the order found.
    struct RunScan {
        int length = 1;
        CellList cells;
    };
    RunScan scanVertical(int row, int col) const;
    RunScan scanHorizontal(int row, int col) const;

    // The clear step: clears the shape around its centre.
    void doPepperActionWithEff(int row, int col, const CellList& cells, int shape);
    // Clears one piece: its neighbours' obstacles are hit; a covered piece
    // only loses its cover; otherwise it is reported (collect), bursts and
    // leaves the board. Callers empty its cell when it can move.
    void doClearCandy(CandyBox* piece, bool collect, bool burst);
    // Indirect hits on the obstacles next to a cleared cell.
    void doClearAroundObs(int row, int col);
    // A cake stage finished growing: neighbours react, a finished cake leaves,
    // runs it made are handled.
    void onCakeRaised(CandyBox* cake, int stage);

    // --- swapping (touch input) ---
    // The piece next to `piece` in direction 'w', 's', 'a' or 'd' (any other
    // character: its own cell); nothing outside the grid or without a piece.
    CandyBox* getBox2ByDirection(CandyBox* piece, char direction) const;
    // Swaps two neighbours; 0 when refused at once, otherwise the swap runs and
    // is kept only if it makes a run.
    int SwapBox(CandyBox* piece1, CandyBox* piece2);
    // Whether swapping the candies of two neighbouring cells would make a run
    // the board keeps (checked on the grid, nothing moves).
    bool swapMakesRun(Cell a, Cell b);

    // --- steps of the turn provided by the refill, clearing and bonus modules ---
    // Un-coats a swapped syrup-coated candy standing on visible syrup.
    void doTangjiangcengAction(int row, int col);
    // The board's own part of the target-complete celebration.
    void showHeroTime();
    // Starts the end-of-level bonus.
    void GameWinClearEffBox(bool again);

    // Sees every shape handed to the clear step (tests, tools).
    static std::function<void(int row, int col, const CellList& cells, int shape)> shapeObserver;
    // Sees every request to end the level (tests, tools).
    static std::function<void()> levelEndObserver;

    // --- gravity and refill ---
    // Computes the whole refill on the grid, then plays it; the settle step
    // (or the bonus step) follows when the last piece has landed.
    void FillCandy();
    bool findNeedToFill(int& row, int& col);
    // With apply false it only answers whether the cell can be filled, but a
    // spawn cell on the way still receives its new piece.
    bool fill(int row, int col, bool apply);
    bool isExistDown(int row, int col);
    bool canLeftRight(int row, int col) const;
    void replare(int row, int col, int fromRow, int fromCol);
    bool addNewPepperBox(int row, int col);
    float runAllBoxAction();
    // The topmost cell of the column that is not a gap: new pieces enter there.
    int spawnRow(int col) const;
    // Collectibles: the level asks for them, the next spawn brings one, they
    // leave from bottom cells.
    bool needGenerateDragonCandy() const;
    bool needToGenerateDragonCandy();
    bool isBottom(int row, int col) const;
    bool FindbottomGenerateDragon();
    void InitDownArrowSprite();
    // The collectible flag, kept by the display: the next spawn above row 0
    // brings a collectible. Without a display there are none.
    bool collectibleArmed() const;
    void setCollectibleArmed(bool armed);

    // --- settle step, move search, reshuffle ---
    void doDownKernelCenter();
    // True when no swap on the board makes a run.
    bool validationBoxs();
    bool isNotRestart(int type, int row, int col, int rowStep, int colStep, bool show);
    bool isNotRestartBox(CandyBox* piece, CandyBox* gapPiece, int type, bool show);
    void restart();
    // The hint check, every 12 idle seconds.
    void update_Showtip(float dt);
    void startHintTimer();
    void stopHintTimer();
    void hideHintDots();
    // A dead board is reshuffled this many times in a row at most; then its
    // candies are drawn anew from the spawn list, up to kMaxRedraws times, and
    // a board that still has no legal move can never have one.
    static constexpr int kMaxDeadReshuffles = 3;
    static constexpr int kMaxRedraws = 200;
    // True when a redraw gave the board a legal move.
    bool redrawCandies();
    // The no-more-moves notice; the reshuffle follows it.
    void showNoMoveNotice();

    // The tutorial's follow-up tip at the end of a turn.
    void showTurnTip();

    static constexpr int kArrowTag = 7700;
    static constexpr int kRestartSymbolTag = 7701;
    static constexpr int kNoMoveNoticeTag = 7702;
    static constexpr float kHintInterval = 12.f;

    // --- per-board members ---
    eng::TMXTiledMap* m_map = nullptr;
    EffBox* EffBox_Arr[kMaxGrid][kMaxGrid] = {};
    int m_spawnCount[kMaxGrid] = {};
    float m_effDelay = 0.f;
    bool m_monsterTurn = false;
    bool m_bombTurn = false;
    bool m_numberTurn = false;
    bool m_winPending = true;
    bool m_bonusPending = false;
    eng::Sprite* m_toolButtons[5] = {};
    int m_combo = 0;
    eng::Node* m_frameNode = nullptr;
    // A bomb has ended the level; later bombs of the move stay quiet.
    bool m_bombLost = false;
    // Reshuffles in a row that left the board without a legal move.
    int m_deadReshuffles = 0;
    // Refills the clear step or a monster has scheduled and not yet started.
    int m_refillsPending = 0;
    // Colour clears still to come, and the cakes they raise. A fill that
    // comes due meanwhile waits until the last of them has happened.
    int m_clearsPending = 0;
    bool m_refillHeld = false;
    bool m_bonusFillHeld = false;

private:
    float fireMarker(int row, int col, int skipKind, bool withJam, const CellList* exclude);
    // FillCandy after `wait` seconds, counted in m_refillsPending until it starts.
    void scheduleRefill(float wait);
    // The end of one of m_clearsPending; the last one releases the held fills.
    void delayedClearDone();
    // Clears a line through the cell (the cell itself spared) for a firing marker.
    void sweepLine(int row, int col, bool alongColumn, const CellList& newJam);
    CellList spreadJam(int row, int col, int dRow, int dCol, bool logLeft);
    void uncoatCandy(CandyBox* candy);
    bool isLikeNeighbour(int centreType, int row, int col) const;
    RunScan scan(int row, int col, int dRow, int dCol) const;
    bool passesThroughCrossing(const CellList& cells) const;
    void completeSwap(CandyBox* piece1, CandyBox* piece2);
    void handleSwappedCell(int row, int col);
    void addFramePiece(const char* image, eng::Vec2 at, float rotation, int z);
    bool fillUncached(int row, int col, bool apply);
    void afterRefill();
    void endTurn();
    void announceWin();
    void afterRestart();
    bool findLegalMove(bool show);
    void showHint(const std::vector<CandyBox*>& pieces);
    CandyBox* findThirdPiece(const CandyBox* pair, const CandyBox* gapPiece, int type) const;

    TipCellLists m_ownTipCells;
    TipCellLists* m_tipCells = &m_ownTipCells;

    // Booster bar state: the add buttons (no tag), tools still being introduced,
    // and whether each icon shows its stocked picture (-1 before the first frame).
    eng::Node* m_toolBuyButtons[5] = {};
    bool m_toolIntroducing[5] = {};
    int m_toolIconStocked[5] = {-1, -1, -1, -1, -1};
    // The store's revision the bar last showed (0: show it again).
    uint64_t m_toolsShownRevision = 0;
    void introduceTool(int tool);
    void refreshTool(int tool);
};

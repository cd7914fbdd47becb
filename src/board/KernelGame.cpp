/*
 * Builds the board of one level and answers what stands in its cells, including whether a cell
 * lies in a run. create leads to init, which loads the level's map into class-wide grids, one per
 * layer, fills the free cells with random candies and then draws the frame from the finished
 * grids. The queries work within Row_InMap by Col_InMap, so both must be set before anything is
 * placed. Row 0 is the bottom row. Match detection goes from ValidationItem through scan to
 * isLikeNeighbour, and with doIt set a run is handed to doPepperActionWithEff.
 */
#include "board/KernelGame.h"
#include "engine/Resets.h"

#include "board/BoardHud.h"
#include "board/CandyBox.h"
#include "board/EffBox.h"
#include "board/GameRandom.h"
#include "board/MapObject.h"
#include "board/ObstacleBox.h"
#include "board/ObstacleKinds.h"
#include "board/PlayState.h"
#include "board/RugBox.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/TMXTiledMap.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "engine/Value.h"
#include "storage/UserInfo.h"

using eng::Vec2;

// Both are 0 when no map could be loaded; inGrid then refuses every cell and the loops over the
// board do nothing.
int KernelGame::Row_InMap = 0;
int KernelGame::Col_InMap = 0;
CandyBox* KernelGame::CandyBox_Arr[kMaxGrid][kMaxGrid] = {};
ObstacleBox* KernelGame::ObstacleBox_Arr[kMaxGrid][kMaxGrid] = {};
// Has the same element type as ObstacleBox_Arr but is a layer of its own, so one cell can hold
// syrup and an obstacle together.
ObstacleBox* KernelGame::TangjiangBox_Arr[kMaxGrid][kMaxGrid] = {};
RugBox* KernelGame::RugBox_Arr[kMaxGrid][kMaxGrid] = {};
eng::Sprite* KernelGame::guandianBox_Arr[kMaxGrid][kMaxGrid] = {};
bool KernelGame::ControlTouch = false;
bool KernelGame::HasPlay_4_Level = false;
KernelGame* KernelGame::myKernelGame = nullptr;
bool KernelGame::sound_on = true;
bool KernelGame::music_on = true;
std::function<void(int, int, const CellList&, int)> KernelGame::shapeObserver;
std::function<void()> KernelGame::levelEndObserver;

namespace {
const eng::ResetRegistrar g_boardReset(
    "board",
    [] {
        // resetBoardState leaves the two sound switches alone, so they are set back separately
        // here.
        KernelGame::resetBoardState();
        KernelGame::sound_on = true;
        KernelGame::music_on = true;
    },
    eng::reset_order::kGame, [] {
        // The five grids are reduced to one count of occupied slots. It runs over the full
        // kMaxGrid square, so a pointer left outside the current map's size is counted too.
        int pieces = 0;
        for (int r = 0; r < kMaxGrid; ++r)
            for (int c = 0; c < kMaxGrid; ++c)
                pieces += (KernelGame::CandyBox_Arr[r][c] != nullptr) + (KernelGame::ObstacleBox_Arr[r][c] != nullptr) +
                          (KernelGame::TangjiangBox_Arr[r][c] != nullptr) + (KernelGame::RugBox_Arr[r][c] != nullptr) +
                          (KernelGame::guandianBox_Arr[r][c] != nullptr);
        return eng::describeValues(KernelGame::Row_InMap, KernelGame::Col_InMap, pieces, KernelGame::ControlTouch,
                                   KernelGame::HasPlay_4_Level, KernelGame::myKernelGame != nullptr,
                                   KernelGame::sound_on, KernelGame::music_on, bool(KernelGame::shapeObserver),
                                   bool(KernelGame::levelEndObserver));
    });
}  // namespace

namespace {
// A spawn list that cannot avoid a run would loop for ever; give up after this
// many draws for one cell and keep the last piece.
constexpr int kMaxFillDraws = 1000;
}  // namespace

// Forgets the pointers without removing or deleting the pieces. The whole kMaxGrid square is
// emptied, not just the current map's cells, because an earlier level may have been larger.
void KernelGame::clearPieceGrids() {
    for (int r = 0; r < kMaxGrid; ++r) {
        for (int c = 0; c < kMaxGrid; ++c) {
            CandyBox_Arr[r][c] = nullptr;
            ObstacleBox_Arr[r][c] = nullptr;
            TangjiangBox_Arr[r][c] = nullptr;
            RugBox_Arr[r][c] = nullptr;
        }
    }
}

// Goes further than the constructor, which keeps the map size, the hint dots and both observers;
// an observer set before a board is created therefore still sees that board.
void KernelGame::resetBoardState() {
    Row_InMap = Col_InMap = 0;
    clearPieceGrids();
    for (auto& row : guandianBox_Arr)
        for (auto& dot : row) dot = nullptr;
    ControlTouch = false;
    HasPlay_4_Level = false;
    myKernelGame = nullptr;
    shapeObserver = {};
    levelEndObserver = {};
}

// The board is handed to autorelease only after init succeeds; on failure it is deleted here and
// the caller gets null. A map that cannot be loaded is not such a failure: init goes on with a
// board of 0 x 0 cells.
KernelGame* KernelGame::create() {
    auto* board = new KernelGame();
    if (board->init()) {
        board->autorelease();
        return board;
    }
    delete board;
    return nullptr;
}

KernelGame::KernelGame() {
    // A new board starts from empty layers (the hint dots are refilled with the map).
    clearPieceGrids();
    ControlTouch = false;
    HasPlay_4_Level = eng::UserDefault::getInstance()->getBoolForKey("HasPlay_4_Level", false);
}

KernelGame::~KernelGame() {
    // The check keeps an old board that is destroyed late from wiping the pointer to its
    // successor.
    if (myKernelGame == this) myKernelGame = nullptr;
}

// The order matters: the display must exist before the collectible flag is set, since the display
// keeps it, and initMapFrame reads the candies and obstacles that initMap has placed. The search
// for a legal move comes last, on the finished board.
bool KernelGame::init() {
    if (!Layer::init()) return false;
    for (int kind : {4, 5, 6}) UserInfo::setHasShowPropHelp(kind);
    GameRandom::seedForNewBoard();
    boardHud().createDisplay(this);
    initMap(0);
    initUI();
    initMapFrame();
    // The booster bar shows the store's stock as it is on every frame; the
    // store changes only on the player's doing or a timer, which wake a
    // waiting window anyway, so the check keeps none awake.
    scheduleUpdate(true);
    startHintTimer();
    // Whether the first spawn brings a collectible, and where collectibles leave.
    setCollectibleArmed(needToGenerateDragonCandy());
    InitDownArrowSprite();
    // Backspace opens the settings; every other key, the back key included, is ignored.
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [](eng::KeyCode key, eng::Event*) {
        if (key == eng::KeyCode::KEY_BACKSPACE) boardHud().toggleSettings();
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    // Candies the map put on syrup start the level un-coated or counting three.
    doTangjiangcengAction();
    // Despite its name, validationBoxs answers true for a dead board, one where no swap makes a
    // run.
    if (validationBoxs()) showNoMoveNotice();
    return true;
}

// ---------------------------------------------------------------- map loading

void KernelGame::initMap(int /*unused*/) {
    // Level 12, for example, is read from level12.tmx.
    const std::string file = "level" + std::to_string(PlayState::level) + ".tmx";
    m_map = eng::TMXTiledMap::create(file);
    if (!m_map) {
        eng::warn("board: cannot load %s", file.c_str());
        Row_InMap = Col_InMap = 0;
        return;
    }
    const int width = int(m_map->getMapSize().width), height = int(m_map->getMapSize().height);
    // The grids are fixed arrays of kMaxGrid by kMaxGrid, and later loops index them up to the
    // map's size without another check, so a larger map has to be refused here.
    if (width < 1 || height < 1 || width > kMaxGrid || height > kMaxGrid) {
        eng::warn("board: %s is %d x %d cells, outside the board's 1 x 1 to %d x %d; it is not played", file.c_str(),
                 width, height, kMaxGrid, kMaxGrid);
        // With m_map null, getPoint works out its size from the row and column counts instead.
        m_map = nullptr;
        Row_InMap = Col_InMap = 0;
        return;
    }
    m_map->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_map->setPosition(Vec2(0, 0));
    // The size must be known before initguandian loops over the cells and before readMapObject is
    // given the grid's bounds.
    Col_InMap = width;
    Row_InMap = height;
    initguandian();
    addChild(m_map, 0);

    // The lists may belong to the game scene, so they can hold cells from an earlier load.
    m_tipCells->clear();
    if (eng::TMXObjectGroup* group = m_map->getObjectGroup("object")) {
        for (const eng::Value& object : group->getObjects()) {
            if (object.getType() != eng::Value::Type::MAP) continue;
            MapObject read;
            std::string why;
            // A refused object costs only itself; the rest of the map still loads. The code below
            // indexes the grids with row and col unchecked and relies on this call to turn down
            // cells outside the board.
            if (!readMapObject(object.asValueMap(), Row_InMap, Col_InMap, read, why)) {
                eng::warn("board: %s: %s; skipped", file.c_str(), why.c_str());
                continue;
            }
            const int row = read.row, col = read.col, mapCode = read.code;
            // Puts a new piece into its layer's slot, on the cell, at the layer's z.
            auto place = [&](auto*& slot, auto* piece, int z) {
                // The slot is taken by reference, so the assignment below writes into the grid
                // itself. When creation failed, the slot keeps what it held and nothing joins the
                // scene.
                if (!piece) return;
                slot = piece;
                piece->setPosition(getPoint(row, col));
                addChild(piece, z);
            };
            // The z values stack the layers of a cell: syrup 1, jam 2, candy 3, obstacle 4. For
            // candies, obstacles and syrup the first object for a cell wins and later ones are
            // dropped.
            switch (code::layerOfMapCode(mapCode)) {
                case code::MapLayer::Jam:
                    // A second jam object for a cell replaces the first.
                    if (RugBox* old = RugBox_Arr[row][col]) {
                        // Emptied before the old tile goes, because place leaves the slot
                        // untouched if the new tile cannot be created, and the grid would then
                        // still point at the removed one.
                        RugBox_Arr[row][col] = nullptr;
                        old->removeFromParent();
                    }
                    place(RugBox_Arr[row][col], RugBox::create(row, col), 2);
                    break;
                case code::MapLayer::Piece:
                    if (!CandyBox_Arr[row][col]) place(CandyBox_Arr[row][col], CandyBox::create(mapCode, row, col), 3);
                    break;
                case code::MapLayer::Obstacle:
                    if (!ObstacleBox_Arr[row][col])
                        place(ObstacleBox_Arr[row][col], ObstacleBox::create(mapCode, row, col), 4);
                    break;
                case code::MapLayer::Syrup:
                    if (!TangjiangBox_Arr[row][col])
                        place(TangjiangBox_Arr[row][col], ObstacleBox::create(mapCode, row, col), 1);
                    break;
                case code::MapLayer::Ignored:
                    break;
                case code::MapLayer::Tutorial: {
                    const int tip = code::tipOfCode(mapCode);
                    // This test must pass before tip - 1 is used as an index, as each list array
                    // has just six entries.
                    if (!code::namesTip(mapCode)) {
                        eng::warn("board: %s: tutorial code %d names no tip", file.c_str(), mapCode);
                        break;
                    }
                    // A swipe code goes into both lists, since the line below adds the cell for
                    // every valid tutorial code.
                    if (code::isSwipeCode(mapCode)) m_tipCells->first[tip - 1].emplace_back(row, col);
                    m_tipCells->second[tip - 1].emplace_back(row, col);
                    break;
                }
            }
        }
    }

    // Bottom-left first, so each new piece only has to avoid what is already
    // placed; the board starts without runs.
    for (int row = 0; row < Row_InMap; ++row) {
        for (int col = 0; col < Col_InMap; ++col) {
            if (CandyBox_Arr[row][col]) continue;
            ObstacleBox* obstacle = ObstacleBox_Arr[row][col];
            // Only ice keeps a candy under it.
            if (obstacle && obstacle::kind(obstacle->m_kind).under != obstacle::Under::Held) continue;
            CandyBox* piece = nullptr;
            for (int draw = 0; draw < kMaxFillDraws; ++draw) {
                // The candidate has to be in the grid before it is tested, because ValidationItem
                // reads its centre from there. A rejected one is overwritten by the next draw; the
                // scene receives just the piece that is kept, after the loop.
                piece = CandyBox::createRandomBox(row, col);
                CandyBox_Arr[row][col] = piece;
                if (!piece || !ValidationItem(row, col, false)) break;
                if (draw == kMaxFillDraws - 1)
                    eng::warn("board: level %d: the spawn list cannot fill cell (%d, %d) without a run",
                             PlayState::level, row, col);
            }
            if (!piece) continue;
            piece->setPosition(getPoint(row, col));
            addChild(piece, 3);
        }
    }
}

void KernelGame::initguandian() {
    for (int row = 0; row < Row_InMap; ++row) {
        for (int col = 0; col < Col_InMap; ++col) {
            eng::Sprite* dot = eng::Sprite::create("xianshi_dian.png");
            // The slot is written even when the picture fails to load, replacing any dot of an
            // earlier board, so a slot may be null.
            guandianBox_Arr[row][col] = dot;
            if (!dot) continue;
            dot->setPosition(getPoint(row, col));
            dot->setVisible(false);
            addChild(dot, 3);
        }
    }
}

// A picture that cannot be loaded leaves a gap in the frame and nothing else. m_frameNode must
// already exist.
void KernelGame::addFramePiece(const char* image, Vec2 at, float rotation, int z) {
    eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(image);
    eng::Sprite* piece = texture ? eng::Sprite::createWithTexture(texture) : nullptr;
    if (!piece) return;
    piece->setPosition(at);
    piece->setRotation(rotation);
    m_frameNode->addChild(piece, z);
}

// Works in two passes over the filled grids: straight strips along the open sides of playing
// cells, then rounded corners. Strips have z 1 and corners z 0 within the frame node, so strips
// are drawn above corners.
void KernelGame::initMapFrame() {
    m_frameNode = eng::Node::create();
    addChild(m_frameNode, 0);

    auto outsideOrGapVoid = [this](int r, int c) { return isFull(r, c); };
    for (int row = 0; row < Row_InMap; ++row) {
        for (int col = 0; col < Col_InMap; ++col) {
            if (!isPlayingCell(row, col)) continue;
            const Vec2 centre = getPoint(row, col);
            // In the last column, col + 1 is outside the grid, which isFull counts as full, so the
            // cell gets a strip on its right side.
            if (outsideOrGapVoid(row, col + 1)) addFramePiece("x.png", centre + Vec2(39, 0), 90, 1);
            if (outsideOrGapVoid(row, col - 1)) addFramePiece("x.png", centre + Vec2(-39, 0), -90, 1);
            if (outsideOrGapVoid(row + 1, col)) addFramePiece("x.png", centre + Vec2(0, 39), 0, 1);
            if (outsideOrGapVoid(row - 1, col)) addFramePiece("x.png", centre + Vec2(0, -39), 0, 1);
        }
    }

    struct Corner {
        int dr1, dc1, dr2, dc2, dr3, dc3;
        Vec2 offset;
        float rotation;
    };
    // Each row names the three cells that meet the current cell at one corner, as row and column
    // steps, then where the corner picture sits and how it is turned.
    static const Corner kCorners[] = {
        {0, 1, 1, 1, 1, 0, Vec2(31.5f, 31.5f), 90},       // upper right
        {0, -1, 1, -1, 1, 0, Vec2(-31.5f, 31.5f), 0},     // upper left
        {0, 1, -1, 1, -1, 0, Vec2(31.5f, -31.5f), -180},  // lower right
        {-1, -1, 0, -1, -1, 0, Vec2(-31.5f, -31.5f), -90},  // lower left
    };
    for (int row = 0; row < Row_InMap; ++row) {
        for (int col = 0; col < Col_InMap; ++col) {
            const bool playing = isPlayingCell(row, col);
            const ObstacleBox* obstacle = ObstacleBox_Arr[row][col];
            const bool gapOrVoid = obstacle && code::isGapOrVoid(obstacle->m_kind);
            if (!playing && !gapOrVoid) continue;
            for (const Corner& k : kCorners) {
                // Counts from 0 to 3. A playing cell with all three outside gets an outer corner:
                // at (0, 0) the lower left looks at (-1, -1), (0, -1) and (-1, 0), all off the
                // grid. A gap or void with none outside gets an inner corner, so one enclosed by
                // pieces gets four.
                const int outside = int(isEmptyBoxOrCrossBoder(row + k.dr1, col + k.dc1)) +
                                    int(isEmptyBoxOrCrossBoder(row + k.dr2, col + k.dc2)) +
                                    int(isEmptyBoxOrCrossBoder(row + k.dr3, col + k.dc3));
                if ((playing && outside == 3) || (gapOrVoid && outside == 0))
                    addFramePiece("o.png", getPoint(row, col) + k.offset, k.rotation, 0);
            }
        }
    }
}

// -------------------------------------------------------------------- queries

Vec2 KernelGame::getPoint(int row, int col) const {
    // The map is anchored by its middle at (0, 0), so half its size is subtracted to measure from
    // there. With a map 702 wide, column 0 lies at x = 39 - 351 = -312.
    const eng::Size size = m_map ? m_map->getContentSize() : eng::Size(Col_InMap * kCellSize, Row_InMap * kCellSize);
    return Vec2(col * kCellSize + 39 - size.width / 2, row * kCellSize + 39 - size.height / 2);
}

CandyBox* KernelGame::getCandyItem(int row, int col) const { return inGrid(row, col) ? CandyBox_Arr[row][col] : nullptr; }

ObstacleBox* KernelGame::getObstacleItem(int row, int col) const {
    return inGrid(row, col) ? ObstacleBox_Arr[row][col] : nullptr;
}

// Looks at the obstacle alone, so a cell without a candy can answer true, while a candy under ice
// answers false. The cell must be inside the grid, as nothing checks it here.
bool KernelGame::CanMove(int row, int col) const {
    const ObstacleBox* obstacle = ObstacleBox_Arr[row][col];
    return !obstacle || obstacle::kind(obstacle->m_kind).under == obstacle::Under::Free;
}

// Full means closed to play: outside the grid, or a gap or void. A candy or any other obstacle
// does not make a cell full. Callers can pass neighbours beyond the edge.
bool KernelGame::isFull(int row, int col) const {
    if (!inGrid(row, col)) return true;
    const ObstacleBox* obstacle = ObstacleBox_Arr[row][col];
    return obstacle && code::isGapOrVoid(obstacle->m_kind);
}

bool KernelGame::isEmptyBoxOrCrossBoder(int row, int col) const {
    // Must come first, since it also keeps the lookups below inside the grid.
    if (isFull(row, col)) return true;
    return !ObstacleBox_Arr[row][col] && !CandyBox_Arr[row][col];
}

bool KernelGame::isPlayingCell(int row, int col) const {
    if (!inGrid(row, col)) return false;
    if (CandyBox_Arr[row][col]) return true;
    const ObstacleBox* obstacle = ObstacleBox_Arr[row][col];
    // A cell with neither candy nor obstacle is not a playing cell and gets no frame.
    return obstacle && !code::isGapOrVoid(obstacle->m_kind);
}

// ------------------------------------------------------------ match detection

bool KernelGame::isLikeNeighbour(int centreType, int row, int col) const {
    if (!inGrid(row, col)) return false;
    const CandyBox* piece = CandyBox_Arr[row][col];
    // A centre of type 10 matches no neighbour, so its runs stay at length 1.
    if (!piece || centreType == 10) return false;
    if (!code::isLike(centreType, piece->m_type)) return false;
    const ObstacleBox* obstacle = ObstacleBox_Arr[row][col];
    // Applies to the neighbour's obstacle; neither this method nor scan looks at the one on the
    // centre.
    return !obstacle || code::isTransparentToRuns(obstacle->m_kind);
}

// Steps outwards on both sides at once, each side stopping at its first mismatch or the grid's
// edge. The length counts the centre, the cells leave it out. With like candies in columns 2 to 5
// and the centre in column 3, a horizontal scan adds 2 and 4, then 5, giving length 4 and three
// cells. An empty centre gives length 1 and no cells.
KernelGame::RunScan KernelGame::scan(int row, int col, int dRow, int dCol) const {
    RunScan result;
    const CandyBox* centre = inGrid(row, col) ? CandyBox_Arr[row][col] : nullptr;
    if (!centre) return result;
    bool first = true, second = true;
    for (int d = 1; first || second; ++d) {
        if (first) {
            const int r = row - dRow * d, c = col - dCol * d;
            if (isLikeNeighbour(centre->m_type, r, c)) {
                result.cells.emplace_back(r, c);
                ++result.length;
            } else {
                first = false;
            }
        }
        if (second) {
            const int r = row + dRow * d, c = col + dCol * d;
            if (isLikeNeighbour(centre->m_type, r, c)) {
                result.cells.emplace_back(r, c);
                ++result.length;
            } else {
                second = false;
            }
        }
    }
    return result;
}

KernelGame::RunScan KernelGame::scanVertical(int row, int col) const { return scan(row, col, 1, 0); }
KernelGame::RunScan KernelGame::scanHorizontal(int row, int col) const { return scan(row, col, 0, 1); }

// X tests the vertical run and Y the horizontal one, so take care not to swap them.
bool KernelGame::ValidationX(int row, int col) const { return scanVertical(row, col).length >= 3; }
bool KernelGame::ValidationY(int row, int col) const { return scanHorizontal(row, col).length >= 3; }

// A crossing is a cell whose vertical and horizontal runs both reach 3. The cells come from scan,
// so the centre itself is not tested.
bool KernelGame::passesThroughCrossing(const CellList& cells) const {
    for (const Cell& p : cells)
        if (ValidationY(p.first, p.second) && ValidationX(p.first, p.second)) return true;
    return false;
}

// With doIt false this only answers whether the cell counts as lying in a run; with doIt true it
// also picks the shape and starts the clear. The two modes differ for a run of four through a
// crossing: the test answers false, while the clear takes it as a four.
bool KernelGame::ValidationItem(int row, int col, bool doIt) {
    const CandyBox* centre = getCandyItem(row, col);
    if (!centre || centre->m_type == code::kCollectible) return false;
    const RunScan v = scanVertical(row, col);
    const RunScan h = scanHorizontal(row, col);
    const int V = v.length, H = h.length;

    if (!doIt) {
        // A run of 3 or 4 through a crossing is the crossing's to handle.
        if ((H == 3 || H == 4) && V <= 2 && passesThroughCrossing(h.cells)) return false;
        if ((V == 3 || V == 4) && H <= 2 && passesThroughCrossing(v.cells)) return false;
        return H >= 3 || V >= 3;
    }

    if (H <= 2 && V <= 2) return false;
    CellList cells;
    int shape = code::kShapeThree;
    auto append = [&cells](const CellList& more) { cells.insert(cells.end(), more.begin(), more.end()); };
    // The longest shapes are tested first, because a column of 5 crossed by a row of 3 would also
    // pass the cross test below. That case collects 4 + 2 = 6 cells besides the centre, with shape
    // five.
    if (V >= 5) {
        append(v.cells);
        if (H >= 3) append(h.cells);
        shape = code::kShapeFive;
    } else if (H >= 5) {
        append(h.cells);
        if (V >= 3) append(v.cells);
        shape = code::kShapeFive;
    } else if (V >= 3 && H >= 3) {
        append(h.cells);
        append(v.cells);
        shape = code::kShapeCross;
    } else if (V == 4) {
        // H is at most 2 here; a column of 4 meeting a row of 3 has already been taken as a cross.
        append(v.cells);
        shape = code::kShapeColumnFour;
    } else if (H == 4) {
        append(h.cells);
        shape = code::kShapeRowFour;
    } else if (V == 3) {
        // A plain three gives way to a crossing on it. Clearing it from this cell would take
        // candies the crossing needs for its larger shape.
        if (passesThroughCrossing(v.cells)) return false;
        append(v.cells);
    } else {
        // What remains is exactly H == 3 with V at most 2.
        if (passesThroughCrossing(h.cells)) return false;
        append(h.cells);
    }
    doPepperActionWithEff(row, col, cells, shape);
    return true;
}

// With doIt false it stops at the first run and answers true. With doIt true it visits every cell,
// each judged on the grid as it stands by then, and the result is false whatever was cleared.
bool KernelGame::ValidationAll(bool doIt) {
    for (int row = 0; row < Row_InMap; ++row) {
        for (int col = 0; col < Col_InMap; ++col) {
            if (ValidationItem(row, col, doIt) && !doIt) return true;
        }
    }
    return false;
}

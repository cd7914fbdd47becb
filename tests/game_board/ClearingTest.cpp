// The clear step and the markers: what a run clears and leaves behind, what
// each marker clears when it fires, chains, cakes, covers and jam.
#include <gtest/gtest.h>

#include "BoardTest.h"
#include "board/BoardTypes.h"
#include "board/CandyBox.h"
#include "board/EffBox.h"
#include "board/KernelGame.h"
#include "board/ObstacleBox.h"
#include "board/RugBox.h"
#include "level/TopGame.h"

namespace {

// These tests drive the board directly, without touches: buildBoard() lays out the cells, then
// ValidationItem() resolves a run or doEffCenter() fires a marker. Grids are written top row
// first, while cells are {row, column} with row 0 at the bottom.
class Clearing : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // The score is static and would otherwise carry over from the test before.
        TopGame::Game_Score = 0;
    }
    // Markers live in an array of their own, apart from the candies, so a cell can show "." in
    // candyGrid() and still hold a marker. An empty marker cell reads as 0.
    static int markerKind(int row, int col) {
        const EffBox* marker = KernelGame::myKernelGame->EffBox_Arr[row][col];
        return marker ? marker->m_kind : 0;
    }
    static int markerCount() {
        int n = 0;
        for (auto& row : KernelGame::myKernelGame->EffBox_Arr)
            for (EffBox* m : row) n += m != nullptr;
        return n;
    }
};

// Each case resolves one run from its centre. The marker's cell loses its candy like the others,
// so the expected grids show "." there as well.
TEST_F(Clearing, EachShapeClearsItsCellsAndLeavesItsMarker) {
    struct Case {
        const char* what;
        std::vector<std::string> grid;
        Cell centre;
        int marker;  // 0: none
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"a plain three", {"11 11 11 41", "51 41 51 51"}, {1, 0}, 0, {". . . 41", "51 41 51 51"}},
        {"a row of four leaves a column marker", {"11 11 11 11", "51 41 51 41"}, {1, 0}, 12,
         {". . . .", "51 41 51 41"}},
        {"a column of four leaves a row marker", {"21 41", "21 51", "21 41", "21 51"}, {0, 0}, 22,
         {". 41", ". 51", ". 41", ". 51"}},
        {"a crossing leaves a cross marker",
         {"41 51 11 41", "51 41 11 51", "11 11 11 41", "41 51 41 51"}, {1, 2}, 3,
         {"41 51 . 41", "51 41 . 51", ". . . 41", "41 51 41 51"}},
        {"a five leaves a colour marker", {"31 31 31 31 31", "41 51 41 51 41"}, {1, 2}, 4,
         {". . . . .", "41 51 41 51 41"}},
    };
    for (const Case& c : cases) {
        // Cells are kept in static arrays, so every case clears them before laying out its own
        // board.
        KernelGame::resetBoardState();
        TopGame::Game_Score = 0;
        KernelGame* board = buildBoard(c.grid);
        ASSERT_NE(board, nullptr) << c.what;
        ASSERT_TRUE(board->ValidationItem(c.centre.first, c.centre.second, true)) << c.what;
        EXPECT_EQ(candyGrid(), c.after) << c.what;
        EXPECT_EQ(markerKind(c.centre.first, c.centre.second), c.marker) << c.what;
        EXPECT_EQ(markerCount(), c.marker ? 1 : 0) << c.what;
        EXPECT_TRUE(KernelGame::ControlTouch) << c.what << ": the board stays locked until it settles";
        int cleared = 0;
        // Emptied cells are counted from the expected grid, where "." stands for nothing else. The
        // crossing has five, which makes 5 x 20 = 100 points.
        for (const std::string& line : c.after)
            for (char ch : line) cleared += ch == '.';
        EXPECT_EQ(TopGame::Game_Score, 20 * cleared) << c.what;
    }
}

// The marker is fired at (2,2), and its own candy stays there in every expected grid. Points are a
// fixed amount for the marker plus 20 per cleared candy: kind 12 gives 100 + 4 x 20 = 180, kind 4
// gives 200 + 12 x 20 = 440.
TEST_F(Clearing, EachMarkerClearsItsLinesOrColour) {
    struct Case {
        const char* what;
        int kind;
        std::vector<std::string> after;
        int points;
    };
    const Case cases[] = {
        {"kind 12 clears its column", 12,
         {"41 51 . 51 41", "51 41 . 41 51", "41 51 41 51 41", "51 41 . 41 51", "41 51 . 51 41"}, 100 + 4 * 20},
        {"kind 22 clears its row", 22,
         {"41 51 41 51 41", "51 41 51 41 51", ". . 41 . .", "51 41 51 41 51", "41 51 41 51 41"}, 100 + 4 * 20},
        {"kind 3 clears both", 3,
         {"41 51 . 51 41", "51 41 . 41 51", ". . 41 . .", "51 41 . 41 51", "41 51 . 51 41"}, 150 + 8 * 20},
        {"kind 4 clears the colour standing on it", 4,
         {". 51 . 51 .", "51 . 51 . 51", ". 51 41 51 .", "51 . 51 . 51", ". 51 . 51 ."}, 200 + 12 * 20},
    };
    for (const Case& c : cases) {
        KernelGame::resetBoardState();
        TopGame::Game_Score = 0;
        KernelGame* board = buildBoard(kChecker);
        ASSERT_NE(board, nullptr) << c.what;
        board->placeMarker(c.kind, 2, 2, 2);
        const float wait = board->doEffCenter(2, 2, -1, false);
        // The return value is the time the effect still needs. Lines are done at once; only the
        // colour takes 1.1 s.
        EXPECT_FLOAT_EQ(wait, c.kind == 4 ? 1.1f : 0.f) << c.what;
        EXPECT_EQ(board->EffBox_Arr[2][2], nullptr) << c.what << ": a fired marker leaves its cell";
        // Longer than the colour's 1.1 s, so one wait serves all four kinds.
        step(1.2f);
        EXPECT_EQ(candyGrid(), c.after) << c.what;
        EXPECT_EQ(TopGame::Game_Score, c.points) << c.what;
    }
}

TEST_F(Clearing, LinesSetOffTheMarkersOnTheirWay) {
    KernelGame* board = buildBoard(kChecker);
    ASSERT_NE(board, nullptr);
    board->placeMarker(12, 2, 2, 2);  // column 2
    board->placeMarker(22, 4, 2, 2);  // row 4, met by the column
    board->placeMarker(4, 0, 2, 2);   // colour of the 41 standing on it
    // Only the column is fired by hand. It reaches the colour marker in row 0, whose targets are
    // the 41s, including the one at (2,2) where the column began; that is why this cell ends up
    // empty here.
    board->doEffCenter(2, 2, -1, false);
    // The colour took (4,2) before the column reached it: its row marker goes
    // off with the colour's targets.
    EXPECT_NE(board->EffBox_Arr[4][2], nullptr);
    // After the colour's wait the row marker has fired too, so row 4 is empty to its ends, with
    // its 51s gone as well.
    step(1.2f);
    EXPECT_EQ(markerCount(), 0);
    EXPECT_EQ(candyGrid(), (std::vector<std::string>{
                               ". . . . .",
                               "51 . . . 51",
                               ". 51 . 51 .",
                               "51 . . . 51",
                               ". 51 . 51 .",
                           }));
}

TEST_F(Clearing, AColourEffectRemovesAColourMarkerUnfired) {
    KernelGame* board = buildBoard(kChecker);
    ASSERT_NE(board, nullptr);
    board->placeMarker(4, 2, 2, 2);  // on a 41
    board->placeMarker(4, 0, 0, 2);  // on another 41: it would take the 51s
    board->placeMarker(12, 4, 0, 2); // a line marker under a 41 fires
    // Both other markers stand on 41s, so the colour effect reaches them as targets and not by
    // crossing them.
    board->doEffCenter(2, 2, -1, false);
    step(1.2f);
    // Zero markers alone would not tell firing from removal; the grid does. The 51s at (1,0) and
    // (3,0) went with the line, while the ten others are still there.
    EXPECT_EQ(markerCount(), 0);
    // Column 0 is gone by the line; every 51 elsewhere stays.
    EXPECT_EQ(candyGrid(), (std::vector<std::string>{
                               ". 51 . 51 .",
                               ". . 51 . 51",
                               ". 51 41 51 .",
                               ". . 51 . 51",
                               ". 51 . 51 .",
                           }));
}

TEST_F(Clearing, ARunFiresItsMarkersThenPlacesItsOwn) {
    // A row four at the bottom whose second cell holds a row marker and whose
    // centre holds a column marker: both fire, then the new 12 sits at the centre.
    KernelGame* board = buildBoard({
        "41 51 41 51",
        "51 41 51 41",
        "11 11 11 11",
    });
    ASSERT_NE(board, nullptr);
    // This marker is met inside the run and clears row 0; the one at the centre clears column 0.
    board->placeMarker(22, 0, 1, 2);
    board->placeMarker(12, 0, 0, 2);
    ASSERT_TRUE(board->ValidationItem(0, 0, true));
    // The old marker here was a 12 as well, so the kind alone proves little. That it fired is seen
    // in the grid, where (1,0) and (2,0) are empty. Placing the new marker before the old ones
    // fire would set it off or lose it.
    EXPECT_EQ(markerKind(0, 0), 12);
    EXPECT_EQ(markerCount(), 1);
    EXPECT_EQ(candyGrid(), (std::vector<std::string>{". 51 41 51", ". 41 51 41", ". . . ."}));
}

TEST_F(Clearing, CakesFlyToTheCentreWhichAdvances) {
    KernelGame* board = buildBoard({"1 1 1 41", "51 41 51 41"});
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->ValidationItem(1, 1, true));
    EXPECT_EQ(candyGrid(), (std::vector<std::string>{". 2 . 41", "51 41 51 41"}));
    // Two cells were emptied, yet nothing is added at 20 points each.
    EXPECT_EQ(TopGame::Game_Score, 100) << "cakes score only for their stage";

    // Three stage-2 cakes make a finished cake, which leaves its cell at once.
    KernelGame::resetBoardState();
    board = buildBoard({"2 2 2 41", "51 41 51 41"});
    ASSERT_NE(board, nullptr);
    CandyBox* finished = KernelGame::CandyBox_Arr[1][1];
    // The cake is removed from the board during the wait. The extra reference keeps the pointer
    // valid for the getParent() check and is given back at the end.
    finished->retain();
    ASSERT_TRUE(board->ValidationItem(1, 1, true));
    EXPECT_EQ(candyGrid(), (std::vector<std::string>{". . . 41", "51 41 51 41"}));
    step(1.0f);
    EXPECT_EQ(finished->getParent(), nullptr) << "the finished cake is collected";
    finished->release();
}

TEST_F(Clearing, LinesNeverClearCakesOrTheCollectible) {
    KernelGame* board = buildBoard({"41 51 9 51 41", "51 41 1 41 51", "41 51 41 51 41"});
    ASSERT_NE(board, nullptr);
    // Column 2 holds the marker's own 41, then the 1, then the 9. The first stays because it
    // stands on the marker, the other two because of their kind, so the whole grid must come out
    // unchanged.
    board->placeMarker(12, 0, 2, 2);
    board->doEffCenter(0, 2, -1, false);
    EXPECT_EQ(candyGrid(), (std::vector<std::string>{"41 51 9 51 41", "51 41 1 41 51", "41 51 41 51 41"}));
}

// A cover takes the hit in place of its candy. Being part of the run or on the line breaks it;
// merely lying beside the run does not.
TEST_F(Clearing, ACoverIsTakenOffAndItsCandyStays) {
    struct Case {
        const char* what;
        std::vector<std::string> grid;
        Cell ice;
        bool viaLine;  // fire a column marker at (0,0) instead of the run there
        bool breaks;
    };
    const Case cases[] = {
        {"a run next to ice", {"21+63 41 51", "11 11 11"}, {1, 0}, false, false},
        {"a run through ice", {"41 51 41", "11 11+63 11"}, {0, 1}, false, true},
        {"a line through ice", {"21+63 41 51", "41 51 41"}, {1, 0}, true, true},
        {"a run through a covered cake", {"41 51 41", "1 1+63 1"}, {0, 1}, false, true},
    };
    for (const Case& c : cases) {
        KernelGame::resetBoardState();
        KernelGame* board = buildBoard(c.grid);
        ASSERT_NE(board, nullptr) << c.what;
        if (c.viaLine) {
            // The marker at (0,0) clears column 0, which leads straight up to the ice at (1,0).
            board->placeMarker(12, 0, 0, 2);
            board->doEffCenter(0, 0, -1, false);
        } else {
            ASSERT_TRUE(board->ValidationItem(0, 0, true)) << c.what;
        }
        const auto [row, col] = c.ice;
        // Compares two booleans: the cell being empty has to agree with what the case expects.
        EXPECT_EQ(KernelGame::ObstacleBox_Arr[row][col] == nullptr, c.breaks) << c.what;
        EXPECT_NE(KernelGame::CandyBox_Arr[row][col], nullptr) << c.what << ": the candy stays in its cell";
    }
}

TEST_F(Clearing, ARunTouchingJamCoversItsCellsWithoutBursts) {
    // One cell with jam, (0,0), is enough for the run to spread it to the other two. The row
    // marker at (0,1) also runs up against the stone at (0,3).
    KernelGame* board = buildBoard({"41 51 41 51", "11+-1 11 11 62"});
    ASSERT_NE(board, nullptr);
    board->placeMarker(22, 0, 1, 2);  // fired by the run, with jam
    ASSERT_TRUE(board->ValidationItem(0, 0, true));
    for (int col = 0; col < 3; ++col) EXPECT_NE(KernelGame::RugBox_Arr[0][col], nullptr) << col;
    EXPECT_EQ(KernelGame::RugBox_Arr[0][3], nullptr) << "the stone takes no jam";
}

TEST_F(Clearing, JamSpreadsAlongALineThroughGapsAndVoids) {
    KernelGame* board = buildBoard({
        "41 51 41 51 41 51 41",
        "11 # 21 22 X 41 62",
        "51 41 51 41 51 41 51",
    });
    ASSERT_NE(board, nullptr);
    const CellList got = board->RugBox_ColPower(1, 3);
    // The order goes outward from column 3, nearest first: column 2 at distance 1, column 5 at
    // distance 2, column 0 at distance 3. Column 6, also at distance 3, is the stone and is left
    // out.
    EXPECT_EQ(got, (CellList{{1, 2}, {1, 5}, {1, 0}}));
    EXPECT_EQ(KernelGame::RugBox_Arr[1][1], nullptr) << "a gap lets the jam through without taking it";
    EXPECT_EQ(KernelGame::RugBox_Arr[1][4], nullptr) << "so does a void";
    EXPECT_EQ(KernelGame::RugBox_Arr[1][3], nullptr) << "the marker's own cell is not walked";

    // A firing line started with jam spreads, a chained one does not.
    KernelGame::resetBoardState();
    board = buildBoard(kChecker);
    ASSERT_NE(board, nullptr);
    board->placeMarker(12, 2, 2, 2);
    board->placeMarker(22, 4, 2, 2);
    // The last argument starts the line with jam. Column 2 gets it except in row 2, the marker's
    // own cell. The row marker at (4,2) is set off in passing, and (4,0) on its line stays bare.
    board->doEffCenter(2, 2, -1, true);
    for (int row = 0; row < 5; ++row) EXPECT_EQ(KernelGame::RugBox_Arr[row][2] != nullptr, row != 2) << row;
    EXPECT_EQ(KernelGame::RugBox_Arr[4][0], nullptr);
}

TEST_F(Clearing, MarkersCarryTheirTaggedArrowsOnTheBoard) {
    KernelGame* board = buildBoard(kChecker);
    ASSERT_NE(board, nullptr);
    struct Case {
        int kind;
        bool shown[4];  // left, right, up, down
    };
    const Case cases[] = {
        {12, {false, false, true, true}},
        {22, {true, true, false, false}},
        {3, {true, true, true, true}},
        {4, {false, false, false, false}},
    };
    // A marker uses five tags in a row: its own and then one for each of the four arrows. With
    // four markers the checks cover 20 tags.
    int tag = EffBox::kFirstTag;
    for (const Case& c : cases) {
        EffBox* marker = board->placeMarker(c.kind, 1, 1, 2);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->getTag(), tag) << c.kind;
        for (int i = 0; i < 4; ++i) {
            // The arrows are children of the board and not of the marker, so they have to be
            // shown, hidden and removed separately.
            eng::Node* arrow = board->getChildByTag(tag + 1 + i);
            ASSERT_NE(arrow, nullptr) << c.kind << " arrow " << i;
            EXPECT_EQ(arrow->getLocalZOrder(), 6);
            EXPECT_EQ(arrow->isVisible(), c.shown[i]) << c.kind << " arrow " << i;
        }
        if (c.kind == 12 || c.kind == 22) {
            // Hiding and showing must bring back the pattern of the kind. Turning on all four
            // arrows would give a line marker the look of a cross.
            marker->SetLook(false);
            EXPECT_FALSE(marker->isVisible());
            marker->SetLook(true);
            EXPECT_TRUE(marker->isVisible());
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(board->getChildByTag(tag + 1 + i)->isVisible(), c.shown[i]) << c.kind << " arrow " << i;
        }
        // The next marker in the cell replaces this one, arrows and all.
        tag += 5;
    }
    board->doEffCenter(1, 1, code::kShapeFive, false);  // a colour marker skipped: removed unfired
    EXPECT_EQ(board->EffBox_Arr[1][1], nullptr);
    // Covers the tags of the three replaced markers as well as the last one, so an arrow left over
    // from any replacement would be found.
    for (int t = EffBox::kFirstTag; t < tag; ++t) EXPECT_EQ(board->getChildByTag(t), nullptr) << t;
    EXPECT_EQ(candyGrid(), kChecker);
}

TEST_F(Clearing, AChainOfRunsSchedulesOneRefill) {
    // Two runs at once: the first resolution finds the second and hands the
    // refill to it.
    KernelGame* board = buildBoard({"21 21 21 41", "51 41 51 41", "11 11 11 51"});
    ASSERT_NE(board, nullptr);
    std::vector<Cell> centres;
    // Records the centre of each resolution in order, which shows the second run being found from
    // within the first call.
    KernelGame::shapeObserver = [&centres](int row, int col, const CellList&, int) { centres.emplace_back(row, col); };
    board->m_effDelay = 0.4f;  // as a cake flight leaves it
    // Only the run in row 0 is asked for; the 21s in row 2 are resolved by the same call.
    ASSERT_TRUE(board->ValidationItem(0, 0, true));
    EXPECT_EQ(centres, (std::vector<Cell>{{0, 0}, {2, 0}}));
    EXPECT_EQ(candyGrid(), (std::vector<std::string>{". . . 41", "51 41 51 41", ". . . 51"}));
    // A second scheduled refill would show here as another running action.
    EXPECT_EQ(board->getNumberOfRunningActions(), 1u) << "one refill waits";
    EXPECT_FLOAT_EQ(board->m_effDelay, 0.f) << "the wait is taken when the refill is scheduled";
    EXPECT_EQ(board->m_combo, 2) << "each resolution plays the next fall sound";
}

TEST_F(Clearing, AChainThatTakesTheCandyBeingClearedClearsItOnce) {
    // The row from (2,0) meets a column marker at (2,2) whose column meets
    // another column marker at (4,2): that one clears (2,2) before the row
    // gets to it.
    KernelGame* board = buildBoard(kChecker);
    ASSERT_NE(board, nullptr);
    // The three markers are linked by crossing: row 2 meets (2,2), and that marker's column meets
    // (4,2). The last one's column leads back through (2,2), which the row is still working on.
    board->placeMarker(22, 2, 0, 2);
    board->placeMarker(12, 2, 2, 2);
    board->placeMarker(12, 4, 2, 2);
    board->doEffCenter(2, 0, -1, false);
    EXPECT_EQ(candyGrid(), (std::vector<std::string>{
                               "41 51 . 51 41",
                               "51 41 . 41 51",
                               "41 . . . .",
                               "51 41 . 41 51",
                               "41 51 . 51 41",
                           }));
    // Three markers at 100 each and eight cells at 20 make 460: four in row 2 and four more in
    // column 2. Clearing (2,2) twice would give 480.
    EXPECT_EQ(TopGame::Game_Score, 3 * 100 + 8 * 20);
}

}  // namespace

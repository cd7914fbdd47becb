// Board costs that the player waits for: building and filling a board from its
// map, the run scan, one refill, and the move search that decides a dead
// board (the full scan of a board without a legal move is its worst case).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "board/CandyBox.h"
#include "board/GameRandom.h"
#include "board/KernelGame.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/UserDefault.h"
#include "level/Level.h"
#include "level/LevelBoardHud.h"
#include "level/TopGame.h"

using namespace eng;

namespace {

// newBoard() hands TopGame a raw pointer into this vector, so it must outlive the boards and not
// be resized while one exists.
std::vector<_Show> g_show = {{11, 20}, {21, 20}, {31, 20}, {41, 20}, {51, 20}};

// An n x n map without objects: the board fills every cell at random.
void writeMap(const std::string& dir, int n) {
    // The name has to match the level number newBoard() selects: n = 9 gives level809.tmx and n =
    // 20 gives level820.tmx.
    std::ofstream(dir + "/level" + std::to_string(800 + n) + ".tmx")
        << "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\"" << n
        << "\" height=\"" << n << "\" tilewidth=\"78\" tileheight=\"78\">\n</map>\n";
}

void setUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    setLogSink([](const std::string&) {});
    installLevelBoardHud();
    const std::string dir = (std::filesystem::temp_directory_path() / "osr_bench_board").string();
    std::filesystem::create_directories(dir);
    // A benchmark with another board size needs its map added here first.
    for (int n : {9, 20}) writeMap(dir, n);
    FileUtils::getInstance().addSearchPath(dir, true);
    UserDefault::setDataDirectory(dir + "/store");
    Director* director = Director::getInstance();
    director->setFrameSize(Size(720, 1280));
    director->setDesignResolutionSize(800, 1280, ResolutionPolicy::FIXED_HEIGHT);
    // 78 x 78 pixels of 4 bytes, all 255: one opaque white picture that the hundred frames below
    // share. Their names carry no leading zero, from Candy0.png to Candy99.png.
    Texture2D* texture = Texture2D::createWithPixels(78, 78, std::vector<uint8_t>(78 * 78 * 4, 255), "piece");
    for (int code = 0; code < 100; ++code)
        SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::createWithTexture(texture),
                                                       "Candy" + std::to_string(code) + ".png");
}

// Returns a board the caller must hand to dropBoard(). Level, candy table and the shared board
// pointer are all in place before init() runs. Seeding on each call restarts the random sequence,
// so repeated builds do the same work.
KernelGame* newBoard(int n) {
    setUpOnce();
    GameRandom::setFixedSeed(7);
    TopGame::m_level = 800 + n;
    TopGame::m_show = g_show.data();
    TopGame::m_show_num = int(g_show.size());
    KernelGame::resetBoardState();
    auto* board = new KernelGame();
    KernelGame::myKernelGame = board;
    board->init();
    return board;
}

// Gives up the reference that new created, then clears the shared board state. No main loop runs
// in this program, so autoreleased objects would pile up between boards unless the pool is emptied
// here.
void dropBoard(KernelGame* board) {
    board->release();
    KernelGame::resetBoardState();
    AutoreleasePool::getInstance().clear();
}

}  // namespace

static void BM_BuildAndFillBoard(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        KernelGame* board = newBoard(n);
        state.PauseTiming();
        dropBoard(board);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildAndFillBoard)->Arg(9)->Arg(20)->Unit(benchmark::kMicrosecond);

static void BM_RunScanFullBoard(benchmark::State& state) {
    KernelGame* board = newBoard(20);
    for (auto _ : state) benchmark::DoNotOptimize(board->ValidationAll(false));
    dropBoard(board);
}
BENCHMARK(BM_RunScanFullBoard)->Unit(benchmark::kMicrosecond);

static void BM_RefillAThirdOfNineByNine(benchmark::State& state) {
    KernelGame* board = newBoard(9);
    std::mt19937 rng(11);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<int> cells(81);
        for (int i = 0; i < 81; ++i) cells[size_t(i)] = i;
        // Taking the first 27 entries of a shuffled list gives 27 different cells, a third of 81,
        // so none is emptied twice and no null piece is dereferenced. Entry 29, for example, is
        // row 3, column 2.
        std::shuffle(cells.begin(), cells.end(), rng);
        for (int i = 0; i < 27; ++i) {
            const int row = cells[size_t(i)] / 9, col = cells[size_t(i)] % 9;
            KernelGame::CandyBox_Arr[row][col]->removeFromParent();
            KernelGame::CandyBox_Arr[row][col] = nullptr;
        }
        state.ResumeTiming();
        board->FillCandy();
        state.PauseTiming();
        // No frame is stepped here, so actions left by the refill would not finish. Stopping them
        // and placing the pieces by hand gives the next round a settled board. The loop relies on
        // FillCandy() having filled all 81 cells, as it does not test for null.
        board->stopAllActions();
        for (int row = 0; row < 9; ++row) {
            for (int col = 0; col < 9; ++col) {
                CandyBox* piece = KernelGame::CandyBox_Arr[row][col];
                piece->stopAllActions();
                piece->setPosition(board->getPoint(row, col));
            }
        }
        AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
    dropBoard(board);
}
BENCHMARK(BM_RefillAThirdOfNineByNine)->Unit(benchmark::kMicrosecond);

static void BM_MoveSearchDeadTwentyByTwenty(benchmark::State& state) {
    // The random fill is only a start: the loop below overwrites the types. Row 0 reads 11, 21,
    // 31, 41, 51 and repeats; row 1 starts at 31.
    KernelGame* board = newBoard(20);
    // Colour (column + 2 x row) mod 5: no two neighbours alike and no pair
    // across any cell, so no swap makes a run and the search sees every cell.
    for (int row = 0; row < 20; ++row)
        for (int col = 0; col < 20; ++col) KernelGame::CandyBox_Arr[row][col]->m_type = ((col + 2 * row) % 5 + 1) * 10 + 1;
    bool dead = false;
    for (auto _ : state) benchmark::DoNotOptimize(dead = board->validationBoxs());
    // Puts the search's last answer in the table as 1 or 0, so the reader can check which case was
    // timed.
    state.counters["dead"] = dead;
    dropBoard(board);
}
BENCHMARK(BM_MoveSearchDeadTwentyByTwenty)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

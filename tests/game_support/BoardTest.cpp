/*
 * Turns a small text grid into a running board. The grid is written as a Tiled map into the test's
 * folder, TopGame is pointed at the level number and at a spawn list the fixture owns, and a
 * KernelGame is then initialised and put into a running scene. SetUp comes first, because it adds
 * the search paths and registers the picture names the board looks up. candyGrid reads the board
 * back in the same top-first order, so a test can compare text with text.
 */
#include "BoardTest.h"

#include <fstream>
#include <sstream>

#include "board/CandyBox.h"
#include "board/KernelGame.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "level/TopGame.h"

namespace {

// Splits on any run of whitespace, so grids may be padded to line up, and an empty line gives no
// tokens.
std::vector<std::string> tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

// Every frame the board asks for, drawn with one placeholder picture.
void registerPlaceholderFrames() {
    eng::Texture2D* texture = eng::TextureCache::getInstance().addImage("piece.png");
    // Without the picture no frame is registered at all, and the setup carries on without
    // reporting it.
    if (!texture) return;
    auto& cache = eng::SpriteFrameCache::getInstance();
    auto add = [&](const std::string& name) { cache.addSpriteFrame(eng::SpriteFrame::createWithTexture(texture), name); };
    // Registers every code from 0 to 99, used or not, without zero padding: code 7 gives
    // "Candy7.png" and "Obstacle7.png".
    for (int code = 0; code < 100; ++code) {
        add("Candy" + std::to_string(code) + ".png");
        add("Obstacle" + std::to_string(code) + ".png");
    }
    for (const char* name : {"null.png", "guojiang.png", "line_1.png", "line_11.png", "line_2.png", "line_3.png",
                             "line_2_1.png", "line_2_2.png", "bee_1_status_2.png", "bee_1_status_3.png"})
        add(name);
    for (int i = 1; i <= 6; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "select_item_%02d.png", i);
        add(name);
    }
    // The heads-up display and the game scene.
    for (const char* name :
         {"youxi_top01.png", "Top_PersonBg.png", "target.png", "Top_TargetBg.png", "Top_MovesBg.png",
          "Top_ScoreTxt.png", "Top_ScoreBg.png", "yidong.png", "jindutiao1.png", "jindutiao.png", "show_star1.png",
          "show_star4.png", "gou.png", "guojiang_bottle.png", "Tip_lives_target.png", "bottom_diban.png",
          "start_target.png", "Package_prop6.png", "Game_heitiao.png", "Top_good.png", "Top_wonderful.png",
          "Top_perfect.png", "renwu_Success.png", "targetcomplete_ren.png", "targetcomplete_eff.png",
          "left5move.png", "beijing1.jpg", "beijing2.jpg", "beijing3.jpg", "beijing4.jpg"})
        add(name);
    for (const char* button : {"Setting", "Exit", "Sound", "Music"})
        for (int state = 1; state <= 2; ++state) add(std::string("Top_") + button + "Btn" + std::to_string(state) + ".png");
    for (int i = 1; i <= 9; ++i) add("Game_StarEff" + std::to_string(i) + ".png");
    for (int stage = 1; stage <= 2; ++stage)
        for (int i = 1; i <= 4; ++i) add("cake" + std::to_string(stage) + "_eff0" + std::to_string(i) + ".png");
    // Effects, obstacle reactions and the end bonus.
    for (const char* name : {"effLine.png", "cross_line.png", "paopao.png", "Candyred06.png", "Candyyellow06.png",
                             "Candygreen06.png", "Candyblue06.png", "Candypurple06.png", "over_eff_liuxing.png",
                             "monster_weak4.png"})
        add(name);
    // The pattern must hold exactly one integer conversion, and both ends of the range are
    // included: "ht_%02d.png" from 1 to 6 gives "ht_01.png" to "ht_06.png". Names longer than 63
    // characters would be cut.
    auto addNumbered = [&](const char* pattern, int first, int last) {
        for (int i = first; i <= last; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, pattern, i);
            add(name);
        }
    };
    for (int colour = 1; colour <= 5; ++colour) {
        // The colour is joined in first and the "%d" left for addNumbered, so colour 3 gives
        // "Candy_eff31.png" to "Candy_eff36.png". The temporary string lives until the call
        // returns, which is as long as its c_str is needed.
        addNumbered(("Candy_eff" + std::to_string(colour) + "%d.png").c_str(), 1, 6);
        // Colour and state form one two-digit number: colour 2 with state 4 gives
        // "MachineEff24_1.png" to "MachineEff24_7.png".
        for (int state = 4; state <= 6; ++state)
            addNumbered(("MachineEff" + std::to_string(colour * 10 + state) + "_%d.png").c_str(), 1, 7);
    }
    addNumbered("hensu_eff%d.png", 1, 5);
    addNumbered("paopao_eff%02d.png", 1, 6);
    addNumbered("break_ice_%02d.png", 1, 7);
    addNumbered("eff_qiaokeli_%d.png", 1, 6);
    addNumbered("lolly1_%d.png", 1, 6);
    addNumbered("lolly2_%d.png", 1, 4);
    addNumbered("lolly3_%d.png", 1, 5);
    addNumbered("monster_weak%d.png", 1, 4);
    addNumbered("monster_eat%d.png", 1, 7);
    addNumbered("bee_2_status_%d.png", 1, 12);
    addNumbered("bee_3_status_%d.png", 1, 8);
    addNumbered("MacineStarEff_%d.png", 1, 5);
    addNumbered("game_eff_tangjiang_%d.png", 1, 4);
    addNumbered("bomb_explosing_0%d.png", 1, 7);
    addNumbered("guojiang_%d.png", 1, 5);
    addNumbered("ht_%02d.png", 1, 6);
    addNumbered("Moteor_Eff%d.png", 1, 4);
    // The booster bar and what its tools show.
    for (const char* name : {"Gameprop_kuang.png", "Gameprop_buyBtn.png", "mengbankang.png", "shove.png",
                             "shove_black.png", "bomb.png", "bomb_black.png", "Cleaner1.png", "Cleaner2.png",
                             "Shears1.png", "Shears2.png", "Shears3.png", "Shears4.png", "Cream1.png", "Cream2.png"})
        add(name);
    addNumbered("Prop_ShowEff%d.png", 1, 7);
    addNumbered("game_eff_prop_w_%d.png", 1, 7);
    addNumbered("boss_%02d.png", 1, 6);
    // The numbers 3 and 5 are not in this series, so the range helper does not fit.
    for (int i : {1, 2, 4, 6, 7, 8}) add("Cream_eff_" + std::to_string(i) + ".png");
}

}  // namespace

const std::vector<std::string> BoardTest::kChecker = {
    "41 51 41 51 41", "51 41 51 41 51", "41 51 41 51 41", "51 41 51 41 51", "41 51 41 51 41",
};

void BoardTest::watchShapes() {
    // The observer is static but holds this fixture by pointer, so it must not be called once the
    // fixture is gone. Shapes are appended in the order they arrive and handedShapes is not
    // cleared here.
    KernelGame::shapeObserver = [this](int row, int col, const CellList& cells, int shape) {
        handedShapes.push_back({{row, col}, cells, shape});
    };
}

void BoardTest::SetUp() {
    GameTest::SetUp();
    eng::FileUtils::getInstance().addSearchPath(tempDir(), true);
    eng::FileUtils::getInstance().addSearchPath(std::string(OSR_FIXTURES_DIR) + "/board", true);
    // The shipped bitmap fonts, so labels show what they say.
    eng::FileUtils::getInstance().addSearchPath(std::string(OSR_RESOURCES_DIR) + "/fonts", true);
    // Comes after the search paths because "piece.png" is given as a bare name and has to be found
    // through them.
    registerPlaceholderFrames();
}

std::string BoardTest::writeMap(const std::vector<std::string>& rows, int level) {
    const int height = int(rows.size());
    // The first row alone sets the declared width, so all rows should have the same number of
    // tokens. An empty grid gives a map of 0 by 0.
    const int width = height ? int(tokens(rows[0]).size()) : 0;
    const int mapH = height * 78;
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" << width
        << "\" height=\"" << height << "\" tilewidth=\"78\" tileheight=\"78\">\n"
        << " <tileset firstgid=\"1\" name=\"cells\" tilewidth=\"78\" tileheight=\"78\" tilecount=\"1\" columns=\"1\">\n"
        << "  <image source=\"board_tile.png\" width=\"78\" height=\"78\"/>\n </tileset>\n"
        << " <objectgroup name=\"object\">\n";
    int id = 1;
    for (int line = 0; line < height; ++line) {
        const int row = height - 1 - line;
        const auto cells = tokens(rows[size_t(line)]);
        for (int col = 0; col < int(cells.size()); ++col) {
            std::string cell = cells[size_t(col)];
            // No object is written for such a cell, which is how the map leaves the choice to the
            // board.
            if (cell == ".") continue;
            if (cell == "#") cell = "6";
            if (cell == "X") cell = "7";
            std::istringstream parts(cell);
            // Each layer becomes its own object at the same place, in the order written: "11+63"
            // gives an object named 11 and then one named 63. With five rows the map is 390 high,
            // so row 4 gets y = 390 - 312 = 78, the bottom edge of the top cell.
            for (std::string code; std::getline(parts, code, '+');) {
                // Tile objects: Tiled stores their bottom edge as y (y down).
                xml << "  <object id=\"" << id++ << "\" name=\"" << code << "\" gid=\"1\" x=\"" << col * 78
                    << "\" y=\"" << mapH - row * 78 << "\" width=\"78\" height=\"78\"/>\n";
            }
        }
    }
    xml << " </objectgroup>\n</map>\n";
    const std::string path = tempDir() + "/level" + std::to_string(level) + ".tmx";
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // board loads it.
    std::ofstream(path) << xml.str();
    return path;
}

KernelGame* BoardTest::buildBoard(const std::vector<std::string>& rows, std::vector<_Show> show, int level) {
    writeMap(rows, level);
    // The list is kept in a member because TopGame receives only a pointer and a count. Changing
    // m_show later can move its storage, after which both have to be set again.
    m_show = show.empty() ? std::vector<_Show>{{11, 20}, {21, 20}, {31, 20}, {41, 20}, {51, 20}} : std::move(show);
    TopGame::m_level = level;
    TopGame::m_show = m_show.data();
    TopGame::m_show_num = int(m_show.size());
    return startBoard();
}

KernelGame* BoardTest::startBoard() {
    eng::Scene* scene = eng::Scene::create();
    auto* board = new KernelGame();
    KernelGame::myKernelGame = board;
    // A board that fails to initialise is deleted here and the caller gets null, with no scene
    // started. From autorelease onwards it must no longer be deleted by hand.
    if (!board->init()) {
        delete board;
        return nullptr;
    }
    board->autorelease();
    scene->addChild(board);
    runScene(scene);
    return board;
}

void BoardTest::setTargets(std::vector<_Target> targets) {
    m_targets = std::move(targets);
    // As with the spawn list, TopGame points into the fixture's vector, so the targets are moved
    // into the member before the pointer is taken.
    TopGame::m_targets = m_targets.data();
    TopGame::m_target_num = int(m_targets.size());
    // One counter for each target, all back to zero, so that scores and targets share the same
    // index.
    TopGame::m_scores.assign(m_targets.size(), 0);
}

std::vector<std::string> BoardTest::candyGrid() {
    std::vector<std::string> out;
    // Counts down because row 0 is the bottom. The result covers the whole Row_InMap by Col_InMap
    // array whatever the size of the map, so a small grid comes back with extra "." cells.
    for (int row = KernelGame::Row_InMap - 1; row >= 0; --row) {
        std::string line;
        for (int col = 0; col < KernelGame::Col_InMap; ++col) {
            if (col) line += ' ';
            const CandyBox* piece = KernelGame::CandyBox_Arr[row][col];
            line += piece ? std::to_string(piece->m_type) : ".";
        }
        out.push_back(line);
    }
    return out;
}

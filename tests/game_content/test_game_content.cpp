// The shipped content audit: every name in the content list and every content
// name the game's sources use resolves in Resources/ the way the game looks it
// up (a file through the resource folders, a frame through the loaded sheets),
// and the data files hold what their readers ask for. Failures list every
// missing name at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "ImageBytes.h"
#include "engine/BMFont.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/PlistReader.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/Value.h"

namespace {

// The game's resource folder search order, as set at launch.
const std::vector<std::string> kFolders = {
    "fonts", "main", "game", "mp3", "show", "data", "map", "purchaseConf", "spin", "New_ZOP", "video",
    "bg_dialogtip", "buylives", "rate", "game_dialog", "dailyreward", "supersale_dialog", "huodon", "Package"};

// One line of the content list: the file name, the resource folder it must be found in, and the
// sprite sheet that also carries it as a frame. A sheet of "-" means that no frame is expected.
struct Entry {
    std::string name, folder, sheet;
};

// Reads the tab-separated list, skipping empty lines and those starting with '#'. A file that
// cannot be opened gives an empty list rather than an error, so a caller has to check the size if
// it depends on the contents.
std::vector<Entry> readList() {
    std::vector<Entry> out;
    std::ifstream in(std::string(OSR_FIXTURES_DIR) + "/game_content/content_names.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Entry e;
        // The first two reads stop at a tab and the third takes what is left of the line. A line
        // with too few tabs leaves the later fields empty, and an empty sheet is not the same as
        // "-".
        std::getline(fields, e.name, '\t');
        std::getline(fields, e.folder, '\t');
        std::getline(fields, e.sheet, '\t');
        out.push_back(e);
    }
    return out;
}

// Puts each entry on its own indented line for a failure message; an empty list gives an empty
// string.
std::string joinLines(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += "  " + x + "\n";
    return s;
}

// Points the file lookup at the shipped resources alone, with the folder order above, so bare
// names resolve here by the same search order.
class ContentTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& fu = eng::FileUtils::getInstance();
        fu.setSearchPaths({std::string(OSR_RESOURCES_DIR) + "/"});
        fu.setSearchResolutionsOrder(kFolders);
        // A running scene must exist before a test can add a node and step it, as the character
        // test does.
        runScene(eng::Scene::create());
    }
    // Returns null for a missing key, so a test can assert on it and name the key. The pointer
    // leads into the map passed in, which has to outlive it. Chained lookups further down
    // dereference the result at once and so need the key to be there.
    static const eng::Value* find(const eng::ValueMap& m, const std::string& key) {
        auto it = m.find(key);
        return it == m.end() ? nullptr : &it->second;
    }
};

TEST_F(ContentTest, EveryListedNameResolvesAsFileAndFrame) {
    const std::vector<Entry> entries = readList();
    // Without this, a list that could not be read would be empty and the loops below would pass
    // with nothing checked.
    ASSERT_GT(entries.size(), 600u) << "content list missing or truncated";

    auto& frames = eng::SpriteFrameCache::getInstance();
    // A set, because many entries can share a sheet and it needs loading once. The sheets go into
    // the cache before the entries are checked, since the frame lookup below searches that cache.
    std::set<std::string> sheets;
    for (const auto& e : entries)
        if (e.sheet != "-") sheets.insert(e.sheet);
    std::vector<std::string> missing;
    for (const auto& s : sheets)
        if (!frames.addSpriteFramesWithFile(s + ".plist", s + ".png")) missing.push_back("sheet " + s + ".plist");

    const std::string root = std::string(OSR_RESOURCES_DIR) + "/";
    for (const auto& e : entries) {
        // Looked up by bare name, then compared with the full path the list promises. A name
        // listed under "main" must come back as root + "main/" + name; the same name found in
        // another folder is reported too.
        const std::string found = eng::FileUtils::getInstance().findFullPath(e.name);
        if (found.empty())
            missing.push_back("file " + e.name);
        else if (found != root + e.folder + "/" + e.name)
            missing.push_back("file " + e.name + " found at " + found + ", expected in " + e.folder);
        // Checked apart from the file, so a name that belongs to a sheet must exist both ways, and
        // one entry can add two lines to the report.
        if (e.sheet != "-" && !frames.findSpriteFrame(e.name))
            missing.push_back("frame " + e.name + " (sheet " + e.sheet + ")");
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing:\n" << joinLines(missing);
}

// Every content name the game's sources spell out resolves in the shipped
// content; a printf-style name ("Candy%d.png") must match at least one
// shipped name. New game code is audited as it lands.
TEST_F(ContentTest, NamesInTheGameSourcesResolve) {
    const std::vector<Entry> entries = readList();
    std::set<std::string> shipped;
    for (const auto& e : entries) shipped.insert(e.name);
    auto& frames = eng::SpriteFrameCache::getInstance();
    for (const char* sheet : {"Candy", "Base_eff", "load_", "Level_Ani", "default", "sweetchefgirl0"})
        frames.addSpriteFramesWithFile(std::string(sheet) + ".plist", std::string(sheet) + ".png");

    // Matches a whole string literal that ends in a content extension; group 1 is the name without
    // its quotes. At least one character must precede the dot, so a bare ".png" used to build a
    // name is passed over, as are literals with spaces or backslashes. The raw string needs its
    // own delimiter because the pattern itself contains a parenthesis followed by a quote.
    const std::regex literal(R"re("([^"\\\s]+\.(png|jpg|mp3|fnt|plist|tmx|TTF|skel))")re");
    // Takes src/ as a sibling of the resource folder. The configured path must not end in a slash,
    // or parent_path() would strip just the slash and stay inside the resource folder.
    const std::filesystem::path src = std::filesystem::path(OSR_RESOURCES_DIR).parent_path() / "src";
    std::set<std::string> names;
    for (const auto& f : std::filesystem::recursive_directory_iterator(src)) {
        const std::string ext = f.path().extension().string();
        if (!f.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(f.path());
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration. The whole file is read as one text, so names quoted in comments
        // are audited too.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
            names.insert((*it)[1].str());
    }
    std::vector<std::string> missing;
    for (const std::string& name : names) {
        if (name.find('%') != std::string::npos) {
            // %d -> digits, %02d -> two digits, %s -> any text; everything else literal.
            std::string re;
            // Builds a regular expression from the format: "Candy%d.png" becomes
            // Candy-?[0-9]+\.png, which matches Candy12.png but not Candy.png. Each format branch
            // advances i by one less than the length it consumed, and the loop's own increment
            // does the rest.
            for (size_t i = 0; i < name.size(); ++i) {
                if (name.compare(i, 4, "%02d") == 0) {
                    re += "[0-9]{2}";
                    i += 3;
                } else if (name.compare(i, 2, "%d") == 0) {
                    re += "-?[0-9]+";
                    i += 1;
                } else if (name.compare(i, 2, "%s") == 0) {
                    re += ".+";
                    i += 1;
                } else {
                    // Characters with a meaning in regular expressions are escaped, so that the
                    // dot before the extension matches nothing but a dot.
                    if (std::string(".^$|()[]{}*+?\\").find(name[i]) != std::string::npos) re += '\\';
                    re += name[i];
                }
            }
            const std::regex pattern(re);
            bool any = false;
            // regex_match has to cover the whole shipped name, so a pattern that fits just part of
            // a longer name does not count.
            for (const auto& n : shipped) any = any || std::regex_match(n, pattern);
            if (!any) missing.push_back(name + " (no shipped name matches)");
        } else if (eng::FileUtils::getInstance().findFullPath(name).empty() && !frames.findSpriteFrame(name)) {
            // Reached when the name is neither a file nor a loaded frame. One of the two is enough
            // here, while the list test wants a file for each entry.
            missing.push_back(name);
        }
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " names in src/ not shipped:\n" << joinLines(missing);
}

// Files are asked for by bare name and the first folder in the search order wins, so a second file
// of the same name could stay hidden behind the first.
TEST_F(ContentTest, FileNamesAreUniqueAcrossFolders) {
    std::map<std::string, std::string> seen;
    std::vector<std::string> clashes;
    for (const auto& f : std::filesystem::recursive_directory_iterator(OSR_RESOURCES_DIR)) {
        if (!f.is_regular_file()) continue;
        const std::string name = f.path().filename().string();
        // emplace leaves an existing entry alone, so on a clash it->second is still the path seen
        // first. A third file of that name is reported against that same first path.
        auto [it, fresh] = seen.emplace(name, f.path().string());
        if (!fresh) clashes.push_back(name + ": " + it->second + " and " + f.path().string());
    }
    EXPECT_TRUE(clashes.empty()) << joinLines(clashes);
}

// The loader looks over every image before decoding it: all shipped art must
// pass, and a cut-off photo (the JPEG side of that look) must not.
TEST_F(ContentTest, EveryShippedImagePassesTheLoadersCheck) {
    auto& textures = eng::TextureCache::getInstance();
    std::vector<std::string> refused;
    std::string jpeg;
    for (const auto& f : std::filesystem::recursive_directory_iterator(OSR_RESOURCES_DIR)) {
        const std::string ext = f.path().extension().string();
        if (!f.is_regular_file() || (ext != ".png" && ext != ".jpg")) continue;
        // Remembers a shipped photo, whichever comes last, for the cut-off check after the loop.
        if (ext == ".jpg") jpeg = f.path().string();
        std::string reason;
        if (!textures.addImage(f.path().string(), &reason)) refused.push_back(reason);
        // Emptied after each image so that the decoded art does not pile up in memory over the
        // whole folder.
        textures.removeAllTextures();
    }
    EXPECT_TRUE(refused.empty()) << joinLines(refused);
    ASSERT_FALSE(jpeg.empty());
    const testimages::Bytes photo = testimages::read(jpeg);
    const std::string cut = tempDir() + "/cut.jpg";
    // Keeps the first half of the bytes, so the start of the file is intact and the data simply
    // stops early.
    testimages::write(cut, testimages::Bytes(photo.begin(), photo.begin() + long(photo.size() / 2)));
    std::string reason;
    EXPECT_EQ(textures.addImage(cut, &reason), nullptr);
    // The reason is checked as well, because a null result alone could also come from a file that
    // was not written or not found.
    EXPECT_NE(reason.find("JPEG cut off"), std::string::npos) << reason;
}

// A missing font ends the test, since its data is read next; missing characters are merely noted,
// so one run lists all that a font lacks.
TEST_F(ContentTest, BitmapFontsCarryDigitsAndLabelSigns) {
    const std::string needed = "0123456789+-*/:x%";
    for (const char* name : {"font_1.fnt", "font_2.fnt", "font_3.fnt", "font8.fnt", "bomb_font.fnt", "CollFont_1.fnt",
                             "CollFont_2.fnt", "CollFont_3.fnt", "CollFont_4.fnt", "CollFont_5.fnt", "Level_fnt.fnt",
                             "Level_topNumber.fnt", "level_number.fnt"}) {
        eng::BMFont* font = eng::BMFont::get(name);
        ASSERT_NE(font, nullptr) << name;
        EXPECT_NE(font->getPage(0), nullptr) << name;
        // Glyphs are keyed by character code. The needed characters are plain ASCII, so the cast
        // from char cannot yield a wrapped negative value.
        for (char c : needed) EXPECT_TRUE(font->data().chars.count(uint32_t(c))) << name << " lacks '" << c << "'";
    }
}

TEST_F(ContentTest, CharacterHasEatingIdleAndJumpingAnimations) {
    eng::SkeletonAnimation* girl = eng::SkeletonAnimation::create("sweetchefgirl");
    ASSERT_NE(girl, nullptr);
    // Asserted before the loop and the lookups by index below, which rely on there being four
    // animations.
    ASSERT_EQ(girl->getAnimationCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_GT(girl->getAnimationDuration(i), 0.0f) << i;
    // Animations are played by index, as below, so their order matters as much as their names: 2
    // has to stay idle and 3 jump.
    EXPECT_EQ(girl->getAnimationName(2), "idle");
    EXPECT_EQ(girl->getAnimationName(3), "jump");
    EXPECT_NE(girl->getBone("head"), nullptr);
    // The skeleton has to be in the running scene before the step, so that the step reaches it.
    eng::Director::getInstance()->getRunningScene()->addChild(girl);
    EXPECT_TRUE(girl->playAnimation(3, true));
    step(1.0f);
    EXPECT_TRUE(girl->isPlaying());
}

TEST_F(ContentTest, EconomyConfigurationHasEverySectionTheEconomyReads) {
    // Kept by value for the whole test, because the lookups below work on this map and the ones
    // nested in it.
    const eng::ValueMap root = eng::PlistReader::getValueMapFromFile("default.plist");
    ASSERT_TRUE(find(root, "cfg_purchase")) << "default.plist unreadable or without cfg_purchase";
    ASSERT_TRUE(find(root, "Version"));
    const eng::ValueMap& cfg = find(root, "cfg_purchase")->asValueMap();
    for (const char* section : {"LifeSystem", "DailyRewordSystem", "PropSystem", "VirtualCoinSystem", "SpinWheel"}) {
        // The assertions on the section and its "active" key come before the dereferences, so a
        // gap is reported by name instead of crashing the test.
        const eng::Value* s = find(cfg, section);
        ASSERT_TRUE(s) << section;
        ASSERT_TRUE(find(s->asValueMap(), "active")) << section;
        EXPECT_TRUE(find(s->asValueMap(), "active")->asBool()) << section;
    }
    const eng::ValueMap& life = find(cfg, "LifeSystem")->asValueMap();
    // These pin exact values, so a deliberate change to the configuration has to be made here too.
    EXPECT_EQ(find(life, "defaultMaxLives")->asInt(), 5);
    EXPECT_EQ(find(life, "oneLifeTime")->asInt(), 1800);
    EXPECT_EQ(find(life, "unLimitedTime")->asInt(), 7200);
    EXPECT_EQ(find(life, "purchaseMaxLives")->asInt(), 8);

    const eng::ValueMap& daily = find(cfg, "DailyRewordSystem")->asValueMap();
    const int cycle = find(daily, "cycle")->asInt();
    EXPECT_EQ(cycle, 7);
    // The days are stored under their numbers as text, from "1" up to the cycle length, so a cycle
    // of 7 needs the keys "1" to "7".
    for (int d = 1; d <= cycle; ++d) {
        const eng::Value* day = find(daily, std::to_string(d));
        ASSERT_TRUE(day) << "day " << d;
        for (const char* k : {"type", "kind", "count"}) EXPECT_TRUE(find(day->asValueMap(), k)) << d << " " << k;
    }

    const eng::ValueMap& props = find(find(cfg, "PropSystem")->asValueMap(), "AllProps")->asValueMap();
    for (const char* p : {"SHOVEL", "BOMB", "BULLDOZER", "KETTLE", "NEST", "ADD_FIVE_MOVE", "ADD_FIFTEEN_MOVE",
                          "FULL_LIFE", "UNLIMITED_LIFE"}) {
        const eng::Value* v = find(props, p);
        ASSERT_TRUE(v) << p;
        for (const char* k : {"initCount", "purchaseCount", "purchaseWay", "price", "realTime", "isPurchaseLives",
                              "isPurchaseUnlimitedLives", "isPurchaseMaxLivesSpace"})
            EXPECT_TRUE(find(v->asValueMap(), k)) << p << " " << k;
        // The way to pay is given by name and has to agree with the name of the one shop checked
        // below, also "coins".
        EXPECT_EQ(find(v->asValueMap(), "purchaseWay")->asString(), "coins") << p;
    }
    EXPECT_TRUE(find(find(props, "FULL_LIFE")->asValueMap(), "isPurchaseLives")->asBool());
    EXPECT_TRUE(find(find(props, "UNLIMITED_LIFE")->asValueMap(), "isPurchaseUnlimitedLives")->asBool());
    EXPECT_TRUE(find(find(props, "ADD_FIVE_MOVE")->asValueMap(), "realTime")->asBool());

    const eng::ValueMap& shops = find(find(cfg, "VirtualCoinSystem")->asValueMap(), "AllShops")->asValueMap();
    // Must hold before begin() is dereferenced on the next line.
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(find(shops.begin()->second.asValueMap(), "name")->asString(), "coins");

    // Seven sectors whose keys sort into sector order, adding up to 100 %.
    const eng::ValueMap& prob = find(find(cfg, "SpinWheel")->asValueMap(), "probability")->asValueMap();
    ASSERT_EQ(prob.size(), 7u);
    // An ordered map, so that the loop below runs in key order whatever order the configuration
    // map has.
    std::map<std::string, int> sorted;
    for (const auto& [k, v] : prob) sorted[k] = v.asInt();
    int sum = 0, index = 0;
    for (const auto& [k, v] : sorted) {
        // The keys must begin "0_", "1_" and so on up to "6_". With one digit in front, text order
        // and number order agree; a gap or a repeated number breaks the match from there on.
        EXPECT_EQ(k.substr(0, 2), std::to_string(index++) + "_");
        sum += v;
    }
    EXPECT_EQ(sum, 100);

    // The file is also the economy's sprite sheet.
    EXPECT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("default.plist", "default.png"));
    EXPECT_NE(eng::SpriteFrameCache::getInstance().findSpriteFrame("spin_glod.png"), nullptr);
}

}  // namespace

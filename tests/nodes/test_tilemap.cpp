// The tile-map node over the fixture map "tiny.tmx": 3 x 2 tiles of 16 x 16,
// a visible and a hidden layer, and an object group "object".
#include "NodesTest.h"
#include "engine/FileUtils.h"
#include "engine/TMXTiledMap.h"

using namespace eng;

using TileMapTest = NodesTest;

TEST_F(TileMapTest, SizesLayersAndProperties) {
    TMXTiledMap* map = TMXTiledMap::create("tiny.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMapSize(), Size(3, 2));
    EXPECT_EQ(map->getTileSize(), Size(16, 16));
    EXPECT_EQ(map->getContentSize(), Size(48, 32));
    EXPECT_EQ(map->getProperty("theme").asString(), "orchard");

    TMXLayer* ground = map->getLayer("ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->getLayerSize(), Size(3, 2));
    EXPECT_EQ(ground->getProperty("kind").asString(), "floor");
    EXPECT_EQ(ground->getTileGIDAt(Vec2(1, 0)), 2u);
    EXPECT_EQ(ground->getTileGIDAt(Vec2(0, 1)), 2u);
    EXPECT_EQ(ground->getTileFlagsAt(Vec2(0, 1)), kTMXFlippedHorizontally);
    EXPECT_EQ(ground->getTileGIDAt(Vec2(2, 0)), 0u);
    EXPECT_EQ(ground->getTileGIDAt(Vec2(7, 7)), 0u);
    ASSERT_NE(map->getLayer("hidden"), nullptr);
    EXPECT_FALSE(map->getLayer("hidden")->isVisible());
    EXPECT_EQ(map->getLayer("nope"), nullptr);
}

TEST_F(TileMapTest, DrawsTheVisibleLayersTilesFromTheTileset) {
    TMXTiledMap* map = TMXTiledMap::create("tiny.tmx");
    ASSERT_NE(map, nullptr);
    map->setPosition(100, 50);
    scene()->addChild(map);
    const HeadlessRenderer& r = draw();
    // Five tiles of "ground"; the hidden layer draws nothing.
    ASSERT_EQ(r.quadCount(), 5u);
    for (const auto& c : r.calls()) EXPECT_EQ(c.texture, FileUtils::getInstance().fullPathForFilename("tiles.png"));
    // Top row first; tile 1 is the left half of the tileset, tile 2 the right half.
    expectQuad(r.call(0).quad, {{100, 66}, {116, 66}, {100, 82}, {116, 82}}, {{0, 1}, {0.5f, 1}, {0, 0}, {0.5f, 0}});
    expectQuad(r.call(1).quad, {{116, 66}, {132, 66}, {116, 82}, {132, 82}}, {{0.5f, 1}, {1, 1}, {0.5f, 0}, {1, 0}});
    // Bottom row: tile 2 flipped horizontally, then tile 1 twice.
    expectQuad(r.call(2).quad, {{100, 50}, {116, 50}, {100, 66}, {116, 66}}, {{1, 1}, {0.5f, 1}, {1, 0}, {0.5f, 0}});
    expectQuad(r.call(4).quad, {{132, 50}, {148, 50}, {132, 66}, {148, 66}}, {{0, 1}, {0.5f, 1}, {0, 0}, {0.5f, 0}});
}

TEST_F(TileMapTest, TileFlipsShowTheImageCornersTiledShows) {
    // One row of tile 1 with each flag combination. Tiled's 90 degree clockwise
    // turn is diagonal + horizontal.
    const uint32_t H = kTMXFlippedHorizontally, V = kTMXFlippedVertically, D = kTMXFlippedDiagonally;
    const uint32_t flags[] = {0, H, V, H | V, D, D | H, D | V};
    std::string csv;
    for (uint32_t f : flags) {
        if (!csv.empty()) csv += ',';
        csv += std::to_string(f | 1u);
    }
    const std::string xml =
        R"(<map version="1.0" orientation="orthogonal" width="7" height="1" tilewidth="16" tileheight="16">
             <tileset firstgid="1" name="t" tilewidth="16" tileheight="16">
               <image source="tiles.png" width="32" height="16"/></tileset>
             <layer name="l" width="7" height="1"><data encoding="csv">)" +
        csv + "</data></layer></map>";
    TMXTiledMap* map = TMXTiledMap::createWithXML(xml, fixtures());
    ASSERT_NE(map, nullptr);
    scene()->addChild(map);
    const HeadlessRenderer& r = draw();
    ASSERT_EQ(r.quadCount(), 7u);

    // Corners of tile 1's image as uvs: bottom-left, bottom-right, top-left, top-right.
    const Vec2 BL = {0, 1}, BR = {0.5f, 1}, TL = {0, 0}, TR = {0.5f, 0};
    const Vec2 shows[7][4] = {
        {BL, BR, TL, TR},  // as is
        {BR, BL, TR, TL},  // mirrored left-right
        {TL, TR, BL, BR},  // mirrored top-bottom
        {TR, TL, BR, BL},  // both: half a turn
        {TR, BR, TL, BL},  // transposed over the top-left / bottom-right diagonal
        {BR, TR, BL, TL},  // turned clockwise
        {TL, BL, TR, BR},  // turned anticlockwise
    };
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const float x = float(i) * 16;
        expectQuad(r.call(size_t(i)).quad, {{x, 0}, {x + 16, 0}, {x, 16}, {x + 16, 16}}, shows[i]);
    }
}

TEST_F(TileMapTest, ObjectGroupsAnswerObjectsInTheYUpConvention) {
    TMXTiledMap* map = TMXTiledMap::create("tiny.tmx");
    ASSERT_NE(map, nullptr);
    TMXObjectGroup* group = map->getObjectGroup("object");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getGroupName(), "object");
    ASSERT_EQ(group->getObjects().size(), 2u);
    EXPECT_EQ(group->getObjects()[0]["name"].asString(), "11");

    // File y is the top edge, measured down; here y is the lower edge, measured up.
    const ValueMap candy = group->getObject("11");
    EXPECT_EQ(valueForKey(candy, "x").asInt(), 16);
    EXPECT_EQ(valueForKey(candy, "y").asInt(), 16);
    const ValueMap jam = group->getObject("-1");
    EXPECT_EQ(valueForKey(jam, "x").asInt(), 32);
    EXPECT_EQ(valueForKey(jam, "y").asInt(), 0);
    EXPECT_EQ(valueForKey(jam, "note").asString(), "jam");

    EXPECT_TRUE(group->getObject("nope").empty());
    EXPECT_EQ(map->getObjectGroup("nope"), nullptr);
    EXPECT_EQ(map->getObjectGroups().size(), 1u);
}

TEST_F(TileMapTest, MalformedMapAnswersNothingAndLogsWhy) {
    clearLog();
    EXPECT_EQ(TMXTiledMap::createWithXML("<map width=", fixtures()), nullptr);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("TMXTiledMap"), std::string::npos);
}

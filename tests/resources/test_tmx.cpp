/*
 * Tests TMXMapInfo, which turns TMX map XML into layers, tilesets and object groups, or into an
 * error that names the file and line. The first tests read fixture maps through create and check
 * the tiles, tileset rectangles and object positions. The malformed ones pass short XML strings to
 * createWithXML and search the returned message. Those strings come from small helpers with a
 * fixed line layout, and the expected line numbers depend on it.
 */
#include <gtest/gtest.h>

#include "engine/FileUtils.h"
#include "engine/TMXReader.h"
#include "EngineTest.h"

using namespace eng;

namespace {

class TMXTest : public EngineTest {
protected:
    // Parses XML that must fail and returns its message. The last argument is the name put before
    // the line number in messages, and the base folder is empty. A map that parses after all is
    // reported here with its XML.
    static std::string error(const std::string& xml) {
        std::string message;
        TMXMapInfo* map = TMXMapInfo::createWithXML(xml, "", &message, "bad.tmx");
        EXPECT_EQ(map, nullptr) << xml;
        return message;
    }
};

// The fixture's 4 x 3 tiles, row by row. Two carry a flip flag in their top bits: index 5, at
// column 1 of row 1, is tile 2 flipped horizontally, and index 11, at column 3 of row 2, is tile 4
// flipped vertically.
const uint32_t kExpectedTiles[] = {1, 2, 0, 1, 0, 0x80000002u, 3, 4, 2, 1, 0, 0x40000004u};

TEST_F(TMXTest, EveryEncodingReadsTheSameMap) {
    // The files differ in how the tile data is stored, so one set of expectations covers every
    // decoder.
    for (const char* file : {"map_xml.tmx", "map_csv.tmx", "map_base64.tmx", "map_zlib.tmx", "map_gzip.tmx"}) {
        SCOPED_TRACE(file);
        std::string message;
        TMXMapInfo* map = TMXMapInfo::create(std::string("resources/maps/") + file, &message);
        ASSERT_NE(map, nullptr) << message;
        EXPECT_EQ(map->getMapSize(), Size(4, 3));
        EXPECT_EQ(map->getTileSize(), Size(16, 16));
        EXPECT_EQ(map->getContentSize(), Size(64, 48));
        EXPECT_EQ(valueForKey(map->getProperties(), "title").asString(), "fixture");
        EXPECT_EQ(valueForKey(map->getProperties(), "par"), Value(12));

        ASSERT_EQ(map->getLayers().size(), 1u);
        const TMXLayerInfo* layer = map->getLayer("ground");
        ASSERT_NE(layer, nullptr);
        EXPECT_FLOAT_EQ(layer->opacity, 0.5f);
        EXPECT_DOUBLE_EQ(valueForKey(layer->properties, "depth").asDouble(), 2.5);
        EXPECT_EQ(layer->tiles, std::vector<uint32_t>(std::begin(kExpectedTiles), std::end(kExpectedTiles)));
        // Flip flags stay separable from the tile id.
        EXPECT_EQ(tmxGid(layer->rawGidAt(1, 1)), 2u);
        EXPECT_EQ(tmxFlags(layer->rawGidAt(1, 1)), kTMXFlippedHorizontally);
        EXPECT_EQ(tmxFlags(layer->rawGidAt(3, 2)), kTMXFlippedVertically);
        // Column 4 is outside a layer 4 tiles wide; the answer is 0, the value for no tile.
        EXPECT_EQ(layer->rawGidAt(4, 0), 0u);
    }
}

TEST_F(TMXTest, TilesetsEmbeddedAndExternal) {
    TMXMapInfo* map = TMXMapInfo::create("resources/maps/map_csv.tmx");
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getTilesets().size(), 2u);
    const TMXTilesetInfo& inline_ = map->getTilesets()[0];
    EXPECT_EQ(inline_.name, "inline");
    EXPECT_EQ(inline_.firstGid, 1u);
    // An empty source file marks a tileset written inside the map itself.
    EXPECT_EQ(inline_.sourceFile, "");
    EXPECT_EQ(inline_.imageSource, "tiles.png");
    // The image path is resolved against the folder of the map, while imageSource keeps the text
    // from the file.
    EXPECT_EQ(inline_.imagePath, std::string(OSR_FIXTURES_DIR) + "/resources/maps/tiles.png");
    EXPECT_EQ(inline_.imageWidth, 32);
    // Gid 2 less the first gid 1 is index 1, the second 16-pixel tile of the row.
    EXPECT_EQ(inline_.rectForGid(2), Rect(16, 0, 16, 16));

    const TMXTilesetInfo& extra = map->getTilesets()[1];
    EXPECT_EQ(extra.name, "extra");
    EXPECT_EQ(extra.firstGid, 3u);
    EXPECT_EQ(extra.sourceFile, std::string(OSR_FIXTURES_DIR) + "/resources/maps/extra.tsx");
    EXPECT_EQ(extra.tileWidth, 8);
    EXPECT_EQ(extra.spacing, 2);
    EXPECT_EQ(extra.margin, 1);
    // Third tile of the row: margin 1 + 2 * (8 + spacing 2).
    EXPECT_EQ(extra.rectForGid(5), Rect(21, 1, 8, 8));

    // A tileset owns the gids from its first one up to the next tileset's, so 2 belongs to the
    // first and 4 to the second, which starts at 3. Flip flags are removed before the comparison,
    // and 0 has no tileset.
    EXPECT_EQ(map->tilesetForGid(2), &inline_);
    EXPECT_EQ(map->tilesetForGid(4 | kTMXFlippedVertically), &extra);
    EXPECT_EQ(map->tilesetForGid(0), nullptr);
    EXPECT_EQ(valueForKey(map->getPropertiesForGid(2 | kTMXFlippedHorizontally), "solid"), Value(true));
    EXPECT_EQ(valueForKey(map->getPropertiesForGid(3), "note").asString(), "multi\nline");
    // A tile without properties gives an empty map, so callers need no separate check.
    EXPECT_TRUE(map->getPropertiesForGid(1).empty());
}

TEST_F(TMXTest, ObjectsInYUpMapSpace) {
    TMXMapInfo* map = TMXMapInfo::create("resources/maps/map_xml.tmx");
    ASSERT_NE(map, nullptr);
    const TMXObjectGroupInfo* group = map->getObjectGroup("object");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->objects.size(), 4u);
    const Value& rect = group->objects[0];
    const Value& tileAtBottom = group->objects[1];
    const Value& tileAtTop = group->objects[2];
    const Value& polygon = group->objects[3];

    // Map height 48 px. A rectangle's file y is its top edge: 48 - 16 - 16.
    EXPECT_EQ(rect["name"].asString(), "11");
    EXPECT_EQ(rect["x"].asInt(), 32);
    EXPECT_FLOAT_EQ(rect["y"].asFloat(), 16.f);
    EXPECT_EQ(rect["width"].asInt(), 16);
    EXPECT_EQ(rect["id"], Value(1));
    EXPECT_FALSE(rect.asValueMap().count("gid"));
    // Custom properties join the object but never replace its own keys.
    EXPECT_EQ(rect["kind"], Value(7));

    // Same rule for tile objects, whose file y is their bottom edge: snapped to
    // row r they report (r - 1) * tile height, so "y / tile height + 1" is r.
    EXPECT_EQ(tileAtBottom["name"].asInt(), -1);
    // By that formula a y of -16 is row 0 (-16 / 16 + 1) and the 16 of the other tile object is
    // row 2.
    EXPECT_FLOAT_EQ(tileAtBottom["y"].asFloat(), -16.f);
    EXPECT_EQ(tileAtBottom["gid"], Value(1));
    EXPECT_FLOAT_EQ(tileAtTop["y"].asFloat(), 16.f);
    EXPECT_EQ(tileAtTop["gid"], Value(2));
    // The flags are moved down from the top three bits so that they fit a positive int: 0x80000000
    // >> 29 is 4.
    EXPECT_EQ(tileAtTop["gidFlags"].asInt(), int(kTMXFlippedHorizontally >> 29));
    EXPECT_EQ(tileAtTop["type"].asString(), "marker");

    // No size: the point itself, 48 - 4; polygon points flip to y-up.
    EXPECT_FLOAT_EQ(polygon["y"].asFloat(), 44.f);
    ASSERT_EQ(polygon["points"].asValueVector().size(), 3u);
    EXPECT_FLOAT_EQ(polygon["points"][2]["y"].asFloat(), -6.f);
    EXPECT_EQ(map->getObjectGroup("missing"), nullptr);
}

std::string mapWith(const std::string& attributes, const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<map " + attributes + ">\n" + body + "</map>\n";
}
// A 2 x 2 map, so a layer needs 4 tiles, or 16 bytes of binary data at 4 bytes per gid.
const std::string kSize = "width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\"";
std::string layer(const std::string& data) { return " <layer name=\"l\" width=\"2\" height=\"2\">\n" + data + " </layer>\n"; }

TEST_F(TMXTest, MalformedMapsNameFileAndLine) {
    // The expected text is looked for anywhere in the message, so a case may give the full
    // position or just the part that matters.
    struct Case {
        std::string xml;
        const char* expected;
    };
    const Case cases[] = {
        {"<map>\n<layer>\n</map>", "bad.tmx:3"},
        {"<tileset/>", "bad.tmx:1: <tileset>: the root element is not <map>"},
        {mapWith("width=\"2\" height=\"2\" tilewidth=\"8\"", ""), "bad.tmx:2: <map>: attribute \"tileheight\" is missing"},
        {mapWith("width=\"two\" height=\"2\" tilewidth=\"8\" tileheight=\"8\"", ""), "\"width\" = \"two\" is not a whole number"},
        {mapWith("width=\"100000\" height=\"100000\" tilewidth=\"8\" tileheight=\"8\"", ""), "map size 100000 x 100000 is out of range"},
        {mapWith("width=\"-3\" height=\"2\" tilewidth=\"8\" tileheight=\"8\"", ""), "out of range"},
        {mapWith("width=\"2\" height=\"2\" tilewidth=\"0\" tileheight=\"8\"", ""), "tile size 0 x 8 is out of range"},
        {mapWith(kSize + " infinite=\"1\"", ""), "infinite maps are not supported"},
        {mapWith("orientation=\"isometric\" " + kSize, ""), "orientation"},
        {mapWith(kSize, layer("  <data encoding=\"csv\">1,2,3</data>\n")), "bad.tmx:4: <data>: tile data holds 3 tiles, the layer needs 4"},
        {mapWith(kSize, layer("  <data encoding=\"csv\">1,2,3,4,5</data>\n")), "holds 5 tiles"},
        {mapWith(kSize, layer("  <data encoding=\"csv\">1,x,3,4</data>\n")), "unexpected character 'x'"},
        {mapWith(kSize, layer("  <data encoding=\"csv\">1,2,3,99999999999</data>\n")), "csv gid out of range"},
        {mapWith(kSize, layer("  <data>\n<tile gid=\"1\"/><tile gid=\"-2\"/></data>\n")), "bad.tmx:5: <tile>: gid \"-2\""},
        {mapWith(kSize, layer("  <data><tile/><tile/><tile/><tile/><tile/></data>\n")), "more <tile> elements"},
        {mapWith(kSize, layer("  <data encoding=\"hex\">00</data>\n")), "unknown encoding \"hex\""},
        {mapWith(kSize, layer("  <data encoding=\"base64\">!!!!</data>\n")), "not valid base64"},
        {mapWith(kSize, layer("  <data encoding=\"base64\">AQAAAA==</data>\n")), "holds 4 bytes, the layer needs 16"},
        {mapWith(kSize, layer("  <data encoding=\"base64\" compression=\"zlib\">eJxjYGBgAAAABAAC</data>\n")), "corrupt"},
        {mapWith(kSize, layer("  <data encoding=\"base64\" compression=\"gzip\">eJxjYGBgAAAABAAB</data>\n")), "holds 1 tiles, the layer needs 4"},
        {mapWith(kSize, layer("  <data encoding=\"base64\" compression=\"zstd\">AA==</data>\n")), "unsupported compression"},
        {mapWith(kSize, layer("")), "has no <data>"},
        {mapWith(kSize, " <layer name=\"l\" width=\"5000\" height=\"5000\"><data/></layer>\n"), "layer size 5000 x 5000"},
        {mapWith(kSize, " <tileset firstgid=\"1\" source=\"nowhere.tsx\"/>\n"), "bad.tmx:3: <tileset>: tileset file \"nowhere.tsx\" not found"},
        {mapWith(kSize, " <tileset firstgid=\"0\" tilewidth=\"8\" tileheight=\"8\"/>\n"), "firstgid 0 is out of range"},
        {mapWith(kSize, " <objectgroup name=\"o\">\n  <object x=\"1e999\" y=\"0\"/>\n </objectgroup>\n"), "bad.tmx:4: <object>: attribute \"x\""},
        {mapWith(kSize, " <properties>\n  <property name=\"n\" type=\"int\" value=\"1.5\"/>\n </properties>\n"), "bad.tmx:4: <property>: property \"n\" = \"1.5\" is not an int"},
    };
    // The loop goes on after a mismatch, and the XML is printed with the message because the cases
    // have no names.
    for (const Case& c : cases) {
        const std::string message = error(c.xml);
        EXPECT_NE(message.find(c.expected), std::string::npos) << "error: " << message << "\nwanted: " << c.expected
                                                               << "\n" << c.xml;
    }
}

TEST_F(TMXTest, CompressedDataLargerThanTheLayerIsRefused) {
    // 8 zero tiles (zlib) for a 2 x 2 layer.
    const std::string xml =
        mapWith(kSize, layer("  <data encoding=\"base64\" compression=\"zlib\">eJxjYMAPAAAgAAE=</data>\n"));
    // The 8 tiles would unpack to 32 bytes where the layer takes 16. The surplus has to be an
    // error at the data element and not be cut off quietly.
    EXPECT_NE(error(xml).find("bad.tmx:4: <data>:"), std::string::npos) << error(xml);
}

TEST_F(TMXTest, BrokenExternalTilesetNamesTheTilesetFile) {
    // The folder ends in a slash and serves as the base for the tileset's relative source, which
    // is an existing file of another XML kind.
    const auto dir = std::string(OSR_FIXTURES_DIR) + "/resources/maps/";
    const std::string xml = mapWith(kSize, " <tileset firstgid=\"1\" source=\"../conversions.plist\"/>\n");
    std::string message;
    EXPECT_EQ(TMXMapInfo::createWithXML(xml, dir, &message, "bad.tmx"), nullptr);
    EXPECT_NE(message.find("conversions.plist:3: <plist>: the root element is not <tileset>"), std::string::npos)
        << message;
}

TEST_F(TMXTest, MissingOrBrokenFileLogsOneLine) {
    // No message pointer is passed to create in this test, so the log is where the failures have
    // to show.
    clearLog();
    EXPECT_EQ(TMXMapInfo::create("resources/maps/level999.tmx"), nullptr);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("level999.tmx"), std::string::npos);
    // This file exists and is XML but not a map, so its log line also carries the line number,
    // unlike that of a file that was not found.
    EXPECT_EQ(TMXMapInfo::create("resources/conversions.plist"), nullptr);
    ASSERT_EQ(logLines().size(), 2u);
    EXPECT_NE(logLines()[1].find("resources/conversions.plist:3"), std::string::npos) << logLines()[1];
}

}  // namespace

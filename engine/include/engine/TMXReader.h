// Reads orthogonal maps saved by the Tiled editor (.tmx, with embedded or
// external .tsx tilesets). Tile data may be XML <tile gid=".."/> elements,
// CSV, or base64 (uncompressed, zlib or gzip).
//
// Object positions are converted to y-up map space with the origin at the
// map's lower-left corner (mapHeightInPixels = height * tileheight), by one
// rule for every kind of object:
//     y = mapHeightInPixels - fileY - objectHeight
// For plain objects (file y = top edge) that is their lower-left corner. Tile
// objects (with a "gid") store their bottom edge as file y, so a tile object
// snapped to the grid reports y one cell below its own cell; the level maps'
// row formula (y / tile height + 1) relies on exactly this.
// x is taken as it is. Polygon/polyline points are relative to the object's
// file position, with y flipped to point up.
//
// A malformed or absurd file (bad XML, unknown encoding, wrong tile count,
// sizes that are zero, negative or over the limits below) is refused with an
// error naming the file and the line: create() answers nothing.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"
#include "engine/Value.h"

namespace eng {

// Tiled keeps the flip flags in the top bits of each tile's gid.
constexpr uint32_t kTMXFlippedHorizontally = 0x80000000u;
constexpr uint32_t kTMXFlippedVertically = 0x40000000u;
constexpr uint32_t kTMXFlippedDiagonally = 0x20000000u;
constexpr uint32_t kTMXFlipMask = 0xe0000000u;
inline constexpr uint32_t tmxGid(uint32_t raw) { return raw & ~kTMXFlipMask; }
inline constexpr uint32_t tmxFlags(uint32_t raw) { return raw & kTMXFlipMask; }

// Limits that keep a broken file from asking for huge allocations.
constexpr long kTMXMaxTiles = 1000000;   // per layer, and map width * height
constexpr int kTMXMaxTileSide = 4096;    // tile width / height in pixels

struct TMXTilesetInfo {
    std::string name;
    uint32_t firstGid = 1;
    int tileWidth = 0;
    int tileHeight = 0;
    int spacing = 0;
    int margin = 0;
    int tileCount = 0;
    int columns = 0;
    // The image as the file names it, and the path to load it by (relative to
    // the map's or tileset's folder when that file exists, else the bare
    // name for a FileUtils lookup).
    std::string imageSource;
    std::string imagePath;
    int imageWidth = 0;
    int imageHeight = 0;
    // The external .tsx this came from, "" when embedded.
    std::string sourceFile;
    ValueMap properties;
    // Local tile id (gid - firstGid) -> that tile's properties.
    std::map<uint32_t, ValueMap> tileProperties;

    // The tile's region in the image, in pixels from the top-left corner.
    Rect rectForGid(uint32_t gid) const;
};

struct TMXLayerInfo {
    std::string name;
    int width = 0;
    int height = 0;
    bool visible = true;
    float opacity = 1.f;
    Vec2 offset;
    ValueMap properties;
    // Row-major from the top row, width * height raw gids (flip flags kept).
    std::vector<uint32_t> tiles;

    uint32_t rawGidAt(int column, int rowFromTop) const;
};

struct TMXObjectGroupInfo {
    std::string name;
    bool visible = true;
    float opacity = 1.f;
    Vec2 offset;
    ValueMap properties;
    // One ValueMap per object, in file order: "id", "name", "type", "x", "y",
    // "width", "height", "rotation", "visible", "gid" (tile objects only, flip
    // flags removed; the flags, when any, in "gidFlags"), "points" and
    // "polyline" (arrays of {"x","y"}) when present, then the object's custom
    // properties (which never replace the keys above).
    ValueVector objects;
};

class TMXMapInfo : public Ref {
public:
    // Answers nothing, after one log line with the reason, when the file is
    // missing or malformed; `error` (when given) receives the reason too.
    static TMXMapInfo* create(const std::string& file, std::string* error = nullptr);
    // Parses map text. `resourcePath` is the folder external tilesets and
    // images are relative to; `sourceName` names the text in errors. Logs
    // nothing.
    static TMXMapInfo* createWithXML(std::string_view xml, const std::string& resourcePath,
                                     std::string* error = nullptr, const std::string& sourceName = "<string>");

    const std::string& getFileName() const { return m_fileName; }
    const std::string& getOrientation() const { return m_orientation; }
    // In tiles.
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    int getTileWidth() const { return m_tileWidth; }
    int getTileHeight() const { return m_tileHeight; }
    Size getMapSize() const { return Size(float(m_width), float(m_height)); }
    Size getTileSize() const { return Size(float(m_tileWidth), float(m_tileHeight)); }
    // Width * tilewidth by height * tileheight.
    Size getContentSize() const;
    const ValueMap& getProperties() const { return m_properties; }

    const std::vector<TMXTilesetInfo>& getTilesets() const { return m_tilesets; }
    // The tileset a gid belongs to (the one with the largest firstGid <= gid).
    const TMXTilesetInfo* tilesetForGid(uint32_t gid) const;
    const std::vector<TMXLayerInfo>& getLayers() const { return m_layers; }
    const TMXLayerInfo* getLayer(const std::string& name) const;
    const std::vector<TMXObjectGroupInfo>& getObjectGroups() const { return m_objectGroups; }
    const TMXObjectGroupInfo* getObjectGroup(const std::string& name) const;
    // Properties of a tile by gid (flip flags ignored); empty when none.
    const ValueMap& getPropertiesForGid(uint32_t gid) const;

private:
    friend class TMXParser;
    TMXMapInfo() = default;

    std::string m_fileName;
    std::string m_orientation = "orthogonal";
    int m_width = 0, m_height = 0;
    int m_tileWidth = 0, m_tileHeight = 0;
    ValueMap m_properties;
    std::vector<TMXTilesetInfo> m_tilesets;
    std::vector<TMXLayerInfo> m_layers;
    std::vector<TMXObjectGroupInfo> m_objectGroups;
};

}  // namespace eng

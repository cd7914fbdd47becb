/*
 * Reads orthogonal, finite Tiled maps from XML into a TMXMapInfo: tilesets, tile layers, object
 * groups and custom properties. TMXParser checks the map header, collects all tilesets, then walks
 * the layers, because tile objects look up their default size in the tilesets. Tile data may be
 * plain elements, CSV or base64 with optional zlib or gzip, and must fill the layer exactly. Any
 * error abandons the whole map, and the first message is the one reported. The remaining methods
 * answer lookups by gid, cell or name on the finished map.
 */
#include "engine/TMXReader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <zlib.h>

#include "engine/Base64.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "resources/XmlSupport.h"

namespace eng {

namespace {

// Group layers may nest; deeper than this is a broken file.
constexpr int kMaxGroupDepth = 32;
// Class-typed properties nest too.
constexpr int kMaxPropertyDepth = 16;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool onlySpaceFrom(const char* p) {
    while (isSpace(*p)) ++p;
    return *p == '\0';
}

// Accepts a whole decimal number with nothing but white space after it. strtoll reports overflow
// only through errno, so it is cleared first; otherwise an old error would fail a good number.
bool parseLong(const char* text, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text, &end, 10);
    return end != text && errno == 0 && onlySpaceFrom(end);
}

// The finite check refuses "inf" and "nan" as well as overflow such as "1e999". `out` is written
// even when the answer is false.
bool parseDouble(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && std::isfinite(out) && onlySpaceFrom(end);
}

// Inflates zlib or gzip data into exactly `expected` bytes.
bool inflateExactly(const std::vector<uint8_t>& in, size_t expected, std::vector<uint8_t>& out, std::string& error) {
    // The spare byte exposes streams that are too long. For 400 expected bytes the buffer holds
    // 401, so a 404-byte stream fills it and produced becomes 401, more than expected. With an
    // exact buffer it would stop at 400 and look like a cut-off stream.
    out.assign(expected + 1, 0);
    z_stream stream{};
    // 15 window bits + 32: accept both zlib and gzip headers.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        error = "cannot start zlib";
        return false;
    }
    // zlib declares next_in without const by default, but inflate only reads from it.
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = uInt(in.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    const int status = inflate(&stream, Z_FINISH);
    const size_t produced = stream.total_out;
    inflateEnd(&stream);
    // Z_STREAM_END means the stream finished and its checksum matched. A cut-off stream also gives
    // Z_BUF_ERROR, but with no surplus byte produced, so it is reported as corrupt.
    if (status != Z_STREAM_END) {
        error = status == Z_BUF_ERROR && produced > expected ? "compressed tile data holds more tiles than the layer"
                                                             : "compressed tile data is corrupt";
        return false;
    }
    // Catches complete streams that are too short, or longer by just the spare byte. The message
    // counts tiles at four bytes each.
    if (produced != expected) {
        error = "compressed tile data holds " + std::to_string(produced / 4) + " tiles, the layer needs " +
                std::to_string(expected / 4);
        return false;
    }
    out.resize(expected);
    return true;
}

}  // namespace

// Fills the given map as it goes, so after a failure the map is half built and must be thrown
// away. Methods return false once an error is recorded, and callers pass that straight up.
class TMXParser {
public:
    TMXParser(TMXMapInfo& map, const std::string& resourcePath) : m_map(map), m_resourcePath(resourcePath) {}

    // Header values are checked before anything uses them: layer sizes default to the map's, and
    // object positions depend on its pixel height.
    bool parseMap(XmlSource& source) {
        m_source = &source;
        std::string message;
        if (!source.parse(message)) return failWith(message);
        const pugi::xml_node root = source.document().document_element();
        if (std::strcmp(root.name(), "map") != 0) return fail(root, "the root element is not <map>");

        std::string orientation = root.attribute("orientation").as_string("orthogonal");
        if (orientation != "orthogonal") return fail(root, "orientation \"" + orientation + "\" is not supported");
        m_map.m_orientation = orientation;
        if (root.attribute("infinite").as_int(0) != 0) return fail(root, "infinite maps are not supported");

        if (!intAttr(root, "width", m_map.m_width, -1) || !intAttr(root, "height", m_map.m_height, -1) ||
            !intAttr(root, "tilewidth", m_map.m_tileWidth, -1) || !intAttr(root, "tileheight", m_map.m_tileHeight, -1)) {
            return false;
        }
        if (!checkGrid(root, m_map.m_width, m_map.m_height, "map")) return false;
        if (!checkTileSide(root, m_map.m_tileWidth, m_map.m_tileHeight)) return false;
        // readObject needs this to flip y, so it is set before any layer is read. Ten rows of
        // 78-pixel tiles give 780.
        m_mapPixelHeight = double(m_map.m_height) * double(m_map.m_tileHeight);

        // Tilesets get a pass of their own before the layers, so tilesetForGid finds them wherever
        // they stand in the file.
        for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
            if (std::strcmp(child.name(), "properties") == 0 && !readProperties(child, m_map.m_properties, 0)) {
                return false;
            }
            if (std::strcmp(child.name(), "tileset") == 0 && !readTileset(child)) return false;
        }
        return readLayers(root, 0);
    }

    const std::string& error() const { return m_error; }

private:
    // ---- errors -------------------------------------------------------
    bool failWith(const std::string& message) {
        // Keeps the first message, so a later and less exact one cannot replace it.
        if (m_error.empty()) m_error = message;
        return false;
    }
    // Takes the position from m_source, which must therefore be the document that `node` belongs
    // to.
    bool fail(const pugi::xml_node& node, const std::string& what) {
        return failWith(m_source->where(node) + ": <" + node.name() + ">: " + what);
    }

    // ---- attributes ---------------------------------------------------
    // `fallback` < 0 makes the attribute required.
    bool intAttr(const pugi::xml_node& node, const char* name, int& out, int fallback) {
        const pugi::xml_attribute attribute = node.attribute(name);
        if (!attribute) {
            if (fallback < 0) return fail(node, std::string("attribute \"") + name + "\" is missing");
            out = fallback;
            return true;
        }
        // Values outside the range of int are refused, not clamped, and `out` is left as it was on
        // failure.
        long long v = 0;
        if (!parseLong(attribute.value(), v) || v < std::numeric_limits<int>::min() ||
            v > std::numeric_limits<int>::max()) {
            return fail(node, std::string("attribute \"") + name + "\" = \"" + attribute.value() +
                                  "\" is not a whole number");
        }
        out = int(v);
        return true;
    }

    // A missing attribute gives the fallback, but one that is present and malformed is an error.
    bool doubleAttr(const pugi::xml_node& node, const char* name, double& out, double fallback) {
        const pugi::xml_attribute attribute = node.attribute(name);
        if (!attribute) {
            out = fallback;
            return true;
        }
        if (!parseDouble(attribute.value(), out)) {
            return fail(node, std::string("attribute \"") + name + "\" = \"" + attribute.value() + "\" is not a number");
        }
        return true;
    }

    // A missing gid means 0, an empty cell or an object without a tile. The full unsigned 32-bit
    // range is allowed because flags share the number with the id; tmxGid and tmxFlags separate
    // them later.
    bool gidAttr(const pugi::xml_node& node, uint32_t& out) {
        const pugi::xml_attribute attribute = node.attribute("gid");
        if (!attribute) {
            out = 0;
            return true;
        }
        long long v = 0;
        if (!parseLong(attribute.value(), v) || v < 0 || v > 0xffffffffLL) {
            return fail(node, std::string("gid \"") + attribute.value() + "\" is not a tile id");
        }
        out = uint32_t(v);
        return true;
    }

    // Besides refusing empty grids, this caps the number of cells, which later decides how much
    // memory the tile data takes.
    bool checkGrid(const pugi::xml_node& node, int width, int height, const char* what) {
        if (width <= 0 || height <= 0 || long(width) * long(height) > kTMXMaxTiles) {
            return fail(node, std::string(what) + " size " + std::to_string(width) + " x " + std::to_string(height) +
                                  " is out of range");
        }
        return true;
    }

    // Zero must not get through, since rectForGid divides by tile width plus spacing.
    bool checkTileSide(const pugi::xml_node& node, int width, int height) {
        if (width <= 0 || height <= 0 || width > kTMXMaxTileSide || height > kTMXMaxTileSide) {
            return fail(node, "tile size " + std::to_string(width) + " x " + std::to_string(height) +
                                  " is out of range");
        }
        return true;
    }

    // ---- properties ---------------------------------------------------
    bool readProperties(const pugi::xml_node& node, ValueMap& out, int depth) {
        if (depth > kMaxPropertyDepth) return fail(node, "properties nested too deeply");
        for (pugi::xml_node property = node.child("property"); property;
             property = property.next_sibling("property")) {
            const std::string name = property.attribute("name").as_string();
            const std::string type = property.attribute("type").as_string("string");
            const pugi::xml_attribute valueAttribute = property.attribute("value");
            // Tiled stores multi-line strings as element text instead of a value attribute, so the
            // text is the fallback.
            const std::string text = valueAttribute ? valueAttribute.value() : property.text().get();
            Value value;
            if (type == "int") {
                long long v = 0;
                if (!parseLong(text.c_str(), v) || v < std::numeric_limits<int>::min() ||
                    v > std::numeric_limits<int>::max()) {
                    return fail(property, "property \"" + name + "\" = \"" + text + "\" is not an int");
                }
                value = Value(int(v));
            } else if (type == "float") {
                double v = 0;
                if (!parseDouble(text.c_str(), v)) {
                    return fail(property, "property \"" + name + "\" = \"" + text + "\" is not a float");
                }
                value = Value(v);
            } else if (type == "bool") {
                // Only "true" and "1" count as true. Any other text is false and raises no error,
                // unlike a bad int or float.
                value = Value(text == "true" || text == "1");
            } else if (type == "class") {
                // A class value becomes a nested map, which stays empty when the file lists no
                // members. The depth grows with each level, so kMaxPropertyDepth ends the
                // recursion.
                ValueMap members;
                if (const pugi::xml_node inner = property.child("properties")) {
                    if (!readProperties(inner, members, depth + 1)) return false;
                }
                value = Value(std::move(members));
            } else {
                // Types not handled above keep their text as a string.
                value = Value(text);
            }
            out[name] = std::move(value);
        }
        return true;
    }

    // ---- tilesets -----------------------------------------------------
    bool readTileset(const pugi::xml_node& node) {
        TMXTilesetInfo tileset;
        int firstGid = 0;
        if (!intAttr(node, "firstgid", firstGid, 1)) return false;
        // Comparing with the largest id that tmxGid lets through keeps flag bits out of firstGid.
        // Lookups compare it with masked gids, so a larger value could never match.
        if (firstGid < 1 || uint32_t(firstGid) > tmxGid(0xffffffffu)) {
            return fail(node, "firstgid " + std::to_string(firstGid) + " is out of range");
        }
        tileset.firstGid = uint32_t(firstGid);

        const std::string external = node.attribute("source").as_string();
        if (external.empty()) {
            if (!readTilesetBody(node, tileset, m_resourcePath)) return false;
        } else {
            // Looks beside the map first, or at the absolute path as given, and then searches for
            // the name as written in the map. An empty path after the search means nothing was
            // found.
            std::string path = m_resourcePath + external;
            if (FileUtils::isAbsolutePath(external)) path = external;
            if (!FileUtils::getInstance().isFileExist(path)) path = FileUtils::getInstance().findFullPath(external);
            if (path.empty()) return fail(node, "tileset file \"" + external + "\" not found");
            std::vector<uint8_t> bytes;
            if (!FileUtils::readFile(path, bytes)) return fail(node, "tileset file \"" + path + "\" cannot be read");
            XmlSource tsx(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            std::string message;
            if (!tsx.parse(message)) return failWith(message);
            XmlSource* mapSource = m_source;
            // While the external file is read, errors must point into it, not into the map. The
            // outcome is held in `ok` so that m_source is put back on success and failure alike,
            // before `tsx` goes out of scope.
            m_source = &tsx;
            const pugi::xml_node root = tsx.document().document_element();
            const bool ok = std::strcmp(root.name(), "tileset") == 0
                                ? readTilesetBody(root, tileset, FileUtils::directoryOf(path))
                                : fail(root, "the root element is not <tileset>");
            m_source = mapSource;
            if (!ok) return false;
            tileset.sourceFile = path;
        }
        m_map.m_tilesets.push_back(std::move(tileset));
        return true;
    }

    // Shared by embedded and external tilesets. `folder` is where image paths start: the map's
    // folder for the former, the tileset file's own for the latter. An absent columns count stays
    // 0, which rectForGid takes as a cue to work it out.
    bool readTilesetBody(const pugi::xml_node& node, TMXTilesetInfo& tileset, const std::string& folder) {
        tileset.name = node.attribute("name").as_string();
        if (!intAttr(node, "tilewidth", tileset.tileWidth, -1) || !intAttr(node, "tileheight", tileset.tileHeight, -1) ||
            !intAttr(node, "spacing", tileset.spacing, 0) || !intAttr(node, "margin", tileset.margin, 0) ||
            !intAttr(node, "tilecount", tileset.tileCount, 0) || !intAttr(node, "columns", tileset.columns, 0)) {
            return false;
        }
        if (!checkTileSide(node, tileset.tileWidth, tileset.tileHeight)) return false;
        if (tileset.spacing < 0 || tileset.margin < 0 || tileset.spacing > kTMXMaxTileSide ||
            tileset.margin > kTMXMaxTileSide || tileset.tileCount < 0 || tileset.tileCount > kTMXMaxTiles ||
            tileset.columns < 0 || tileset.columns > kTMXMaxTiles) {
            return fail(node, "spacing, margin, tilecount or columns out of range");
        }
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (std::strcmp(child.name(), "image") == 0) {
                tileset.imageSource = child.attribute("source").as_string();
                if (!intAttr(child, "width", tileset.imageWidth, 0) || !intAttr(child, "height", tileset.imageHeight, 0)) {
                    return false;
                }
                if (tileset.imageWidth < 0 || tileset.imageHeight < 0) return fail(child, "negative image size");
                tileset.imagePath = resolveBeside(folder, tileset.imageSource);
            } else if (std::strcmp(child.name(), "properties") == 0) {
                if (!readProperties(child, tileset.properties, 0)) return false;
            } else if (std::strcmp(child.name(), "tile") == 0) {
                // This id is local to the tileset and starts at 0, not a gid. getPropertiesForGid
                // subtracts firstGid to arrive at the same key.
                int id = 0;
                if (!intAttr(child, "id", id, -1)) return false;
                if (id < 0 || id > kTMXMaxTiles) return fail(child, "tile id " + std::to_string(id) + " is out of range");
                if (const pugi::xml_node properties = child.child("properties")) {
                    if (!readProperties(properties, tileset.tileProperties[uint32_t(id)], 0)) return false;
                }
            }
        }
        return true;
    }

    // When no file lies in `folder`, the name comes back unchanged, so it can still be looked up
    // elsewhere.
    static std::string resolveBeside(const std::string& folder, const std::string& name) {
        if (name.empty() || FileUtils::isAbsolutePath(name)) return name;
        const std::string beside = folder + name;
        return FileUtils::getInstance().isFileExist(beside) ? beside : name;
    }

    // ---- layers -------------------------------------------------------
    bool readLayers(const pugi::xml_node& parent, int depth) {
        if (depth > kMaxGroupDepth) return fail(parent, "groups nested too deeply");
        for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
            const char* name = child.name();
            if (std::strcmp(name, "layer") == 0) {
                if (!readTileLayer(child)) return false;
            } else if (std::strcmp(name, "objectgroup") == 0) {
                if (!readObjectGroup(child)) return false;
            } else if (std::strcmp(name, "group") == 0) {
                if (!readLayers(child, depth + 1)) return false;
            }
        }
        return true;
    }

    bool readCommonLayer(const pugi::xml_node& node, std::string& name, bool& visible, float& opacity, Vec2& offset,
                         ValueMap& properties) {
        name = node.attribute("name").as_string();
        visible = node.attribute("visible").as_int(1) != 0;
        double value = 1.0, dx = 0.0, dy = 0.0;
        if (!doubleAttr(node, "opacity", value, 1.0) || !doubleAttr(node, "offsetx", dx, 0.0) ||
            !doubleAttr(node, "offsety", dy, 0.0)) {
            return false;
        }
        // Opacity outside 0 to 1 is clamped, so 1.5 becomes 1.
        opacity = float(std::clamp(value, 0.0, 1.0));
        // File y grows downwards and the engine's grows upwards, so an offset of (10, 5) in the
        // file becomes (10, -5).
        offset = Vec2(float(dx), float(-dy));
        if (const pugi::xml_node props = node.child("properties")) return readProperties(props, properties, 0);
        return true;
    }

    // A layer without its own size takes the map's. It is added to the map only after its tile
    // data has been read in full.
    bool readTileLayer(const pugi::xml_node& node) {
        TMXLayerInfo layer;
        if (!readCommonLayer(node, layer.name, layer.visible, layer.opacity, layer.offset, layer.properties)) return false;
        if (!intAttr(node, "width", layer.width, m_map.m_width) || !intAttr(node, "height", layer.height, m_map.m_height)) {
            return false;
        }
        if (!checkGrid(node, layer.width, layer.height, "layer")) return false;
        const pugi::xml_node data = node.child("data");
        if (!data) return fail(node, "layer \"" + layer.name + "\" has no <data>");
        if (!readTileData(data, size_t(layer.width) * size_t(layer.height), layer.tiles)) return false;
        m_map.m_layers.push_back(std::move(layer));
        return true;
    }

    // On success `tiles` holds exactly `expected` raw gids, row by row from the top, with their
    // flags still in place. Each encoding checks the count in its own way.
    bool readTileData(const pugi::xml_node& data, size_t expected, std::vector<uint32_t>& tiles) {
        if (data.child("chunk")) return fail(data, "chunked (infinite) tile data is not supported");
        const std::string encoding = data.attribute("encoding").as_string();
        const std::string compression = data.attribute("compression").as_string();
        if (encoding.empty()) {
            if (!compression.empty()) return fail(data, "compression needs an encoding");
            tiles.reserve(expected);
            for (pugi::xml_node tile = data.child("tile"); tile; tile = tile.next_sibling("tile")) {
                // Checked before the push, so a file with endless elements cannot grow the vector
                // past the layer's size.
                if (tiles.size() == expected) return fail(tile, "more <tile> elements than the layer has cells");
                uint32_t gid = 0;
                if (!gidAttr(tile, gid)) return false;
                tiles.push_back(gid);
            }
            return tileCount(data, tiles.size(), expected);
        }
        if (encoding == "csv") {
            if (!compression.empty()) return fail(data, "csv data cannot be compressed");
            return readCsv(data, expected, tiles);
        }
        if (encoding != "base64") return fail(data, "unknown encoding \"" + encoding + "\"");
        if (!compression.empty() && compression != "zlib" && compression != "gzip") {
            return fail(data, "unsupported compression \"" + compression + "\"");
        }
        std::vector<uint8_t> bytes;
        if (!base64Decode(data.text().get(), bytes)) return fail(data, "tile data is not valid base64");
        // Each cell takes four bytes, so a 10 by 10 layer needs 400.
        const size_t expectedBytes = expected * 4;
        if (!compression.empty()) {
            std::vector<uint8_t> inflated;
            std::string message;
            if (!inflateExactly(bytes, expectedBytes, inflated, message)) return fail(data, message);
            bytes.swap(inflated);
        }
        // Uncompressed data gets its only length check here, and the loop below relies on it to
        // stay inside `bytes`.
        if (bytes.size() != expectedBytes) {
            return fail(data, "tile data holds " + std::to_string(bytes.size()) + " bytes, the layer needs " +
                                  std::to_string(expectedBytes));
        }
        // The bytes 05 00 00 80 become 0x80000005: tile 5 with the top bit set as a flag.
        tiles.resize(expected);
        for (size_t i = 0; i < expected; ++i) {
            // Little-endian 32-bit gids.
            tiles[i] = uint32_t(bytes[i * 4]) | uint32_t(bytes[i * 4 + 1]) << 8 | uint32_t(bytes[i * 4 + 2]) << 16 |
                       uint32_t(bytes[i * 4 + 3]) << 24;
        }
        return true;
    }

    bool tileCount(const pugi::xml_node& data, size_t found, size_t expected) {
        if (found == expected) return true;
        return fail(data, "tile data holds " + std::to_string(found) + " tiles, the layer needs " +
                              std::to_string(expected));
    }

    // Commas and white space both separate numbers, in any amount, so line breaks and a trailing
    // comma do no harm. Signs are refused, because a gid is unsigned.
    bool readCsv(const pugi::xml_node& data, size_t expected, std::vector<uint32_t>& tiles) {
        tiles.reserve(expected);
        const char* p = data.text().get();
        while (*p) {
            while (isSpace(*p) || *p == ',') ++p;
            if (!*p) break;
            if (*p < '0' || *p > '9') return fail(data, std::string("unexpected character '") + *p + "' in csv data");
            uint64_t v = 0;
            while (*p >= '0' && *p <= '9') {
                v = v * 10 + uint64_t(*p - '0');
                // Testing after every digit keeps v small enough that the next multiplication by
                // 10 cannot overflow 64 bits, however long the digit string.
                if (v > 0xffffffffull) return fail(data, "csv gid out of range");
                ++p;
            }
            // Stops at the first surplus number, so the message gives one more than expected,
            // whatever the real total is.
            if (tiles.size() == expected) return tileCount(data, expected + 1, expected);
            tiles.push_back(uint32_t(v));
        }
        return tileCount(data, tiles.size(), expected);
    }

    // ---- objects ------------------------------------------------------
    bool readObjectGroup(const pugi::xml_node& node) {
        TMXObjectGroupInfo group;
        if (!readCommonLayer(node, group.name, group.visible, group.opacity, group.offset, group.properties)) return false;
        for (pugi::xml_node object = node.child("object"); object; object = object.next_sibling("object")) {
            ValueMap entry;
            if (!readObject(object, entry)) return false;
            group.objects.emplace_back(std::move(entry));
        }
        m_map.m_objectGroups.push_back(std::move(group));
        return true;
    }

    // Turns one object into a map with fixed keys, flipped to the engine's upward y axis. Geometry
    // is computed in double and narrowed to float only when stored.
    bool readObject(const pugi::xml_node& node, ValueMap& entry) {
        int id = 0;
        double x = 0, y = 0, width = 0, height = 0, rotation = 0;
        uint32_t rawGid = 0;
        if (!intAttr(node, "id", id, 0) || !doubleAttr(node, "x", x, 0) || !doubleAttr(node, "y", y, 0) ||
            !doubleAttr(node, "width", width, 0) || !doubleAttr(node, "height", height, 0) ||
            !doubleAttr(node, "rotation", rotation, 0) || !gidAttr(node, rawGid)) {
            return false;
        }
        const uint32_t gid = tmxGid(rawGid);
        // A tile object may leave out its size, which then comes from its tileset. Height matters
        // most, as the flip below subtracts it; an explicit width is kept.
        if (gid != 0 && !node.attribute("height")) {
            if (const TMXTilesetInfo* tileset = m_map.tilesetForGid(gid)) {
                if (!node.attribute("width")) width = tileset->tileWidth;
                height = tileset->tileHeight;
            }
        }
        // One rule for every object: map height - file y - object height. For
        // a tile object snapped to the grid (file y = its bottom edge) that is
        // one cell below the cell it covers, which is what the board's
        // "y / 78 + 1" row formula expects, so each piece lands on the cell
        // the designer sees it on in the editor.
        const double flippedY = m_mapPixelHeight - y - height;

        // With a map 780 pixels high, an object at file y 156 with height 78 is stored at y = 780
        // - 156 - 78 = 546.
        entry["id"] = Value(id);
        entry["name"] = Value(node.attribute("name").as_string());
        // The type attribute wins, and class is read only when type is absent.
        const char* type = node.attribute("type").as_string(node.attribute("class").as_string());
        entry["type"] = Value(type);
        entry["x"] = Value(float(x));
        entry["y"] = Value(float(flippedY));
        entry["width"] = Value(float(width));
        entry["height"] = Value(float(height));
        entry["rotation"] = Value(float(rotation));
        entry["visible"] = Value(node.attribute("visible").as_int(1) != 0);
        if (gid != 0) {
            // The id is stored without its flags. They go under their own key, shifted down, so a
            // flag in bit 31 arrives as 4, and the key is missing when none is set.
            entry["gid"] = Value(int(gid));
            if (tmxFlags(rawGid)) entry["gidFlags"] = Value(int(tmxFlags(rawGid) >> 29));
        }
        // A polygon is stored under "points" and a polyline under its own name, which is how a
        // reader tells a closed shape from an open one.
        for (const char* shape : {"polygon", "polyline"}) {
            const pugi::xml_node points = node.child(shape);
            if (!points) continue;
            ValueVector list;
            if (!readPoints(points, list)) return false;
            entry[std::strcmp(shape, "polygon") == 0 ? "points" : "polyline"] = Value(std::move(list));
        }
        if (const pugi::xml_node props = node.child("properties")) {
            // Custom properties are read into a separate map and added with emplace, which leaves
            // existing keys alone. A custom property named "x" therefore cannot replace the
            // object's position.
            ValueMap custom;
            if (!readProperties(props, custom, 0)) return false;
            for (auto& [key, value] : custom) entry.emplace(key, std::move(value));
        }
        return true;
    }

    // Parses pairs such as "0,0 78,39". The points are relative to the object, so y is only
    // negated, giving (0,0) and (78,-39). A missing attribute gives an empty list.
    bool readPoints(const pugi::xml_node& node, ValueVector& out) {
        const char* p = node.attribute("points").as_string();
        while (*p) {
            while (isSpace(*p)) ++p;
            if (!*p) break;
            char* end = nullptr;
            const double px = std::strtod(p, &end);
            // The comma must follow the x value directly, and `p` then steps past it. Checking
            // `end == p` first catches text that is no number.
            if (end == p || *end != ',') return fail(node, "malformed points");
            p = end + 1;
            const double py = std::strtod(p, &end);
            if (end == p || !std::isfinite(px) || !std::isfinite(py)) return fail(node, "malformed points");
            p = end;
            ValueMap point;
            point["x"] = Value(float(px));
            point["y"] = Value(float(-py));
            out.emplace_back(std::move(point));
        }
        return true;
    }

    TMXMapInfo& m_map;
    // Prefixed directly to file names, so it must be empty or end in a slash; createWithXML sees
    // to that.
    std::string m_resourcePath;
    // The document being read now, which differs from the map's while an external tileset is open.
    // Not owned.
    XmlSource* m_source = nullptr;
    double m_mapPixelHeight = 0;
    std::string m_error;
};

// ---- TMXTilesetInfo / TMXLayerInfo ---------------------------------------

Rect TMXTilesetInfo::rectForGid(uint32_t gid) const {
    // Gives the tile's place in the tileset image, measured from the top left. Only the lower
    // bound of the gid is checked, so the caller should first pick the tileset with tilesetForGid.
    gid = tmxGid(gid);
    if (gid < firstGid || tileWidth <= 0 || tileHeight <= 0) return Rect::ZERO;
    int perRow = columns;
    // The last column has no gap after it, hence the added spacing. An image 256 wide with margin
    // 2, spacing 2 and 30-pixel tiles gives (256 - 4 + 2) / 32 = 7 columns.
    if (perRow <= 0) perRow = (imageWidth - 2 * margin + spacing) / (tileWidth + spacing);
    // Reached when neither a column count nor a large enough image width is known, and prevents a
    // division by zero below.
    if (perRow <= 0) return Rect::ZERO;
    // Continuing with 7 columns and firstGid 1, gid 9 is local tile 8: column 1, row 1, so x and y
    // are both 2 + 32 = 34.
    const uint32_t local = gid - firstGid;
    const float x = float(margin) + float(local % uint32_t(perRow)) * float(tileWidth + spacing);
    const float y = float(margin) + float(local / uint32_t(perRow)) * float(tileHeight + spacing);
    return Rect(x, y, float(tileWidth), float(tileHeight));
}

// Returns the gid with its flags, or 0 outside the layer, so neighbours can be probed without
// bounds checks. In a layer 10 wide, column 3 of row 2 is index 23.
uint32_t TMXLayerInfo::rawGidAt(int column, int rowFromTop) const {
    if (column < 0 || rowFromTop < 0 || column >= width || rowFromTop >= height) return 0;
    const size_t index = size_t(rowFromTop) * size_t(width) + size_t(column);
    return index < tiles.size() ? tiles[index] : 0;
}

// ---- TMXMapInfo ----------------------------------------------------------

TMXMapInfo* TMXMapInfo::createWithXML(std::string_view xml, const std::string& resourcePath, std::string* error,
                                      const std::string& sourceName) {
    auto* map = new TMXMapInfo();
    map->m_fileName = sourceName;
    std::string folder = resourcePath;
    // Paths are built by plain joining, so the slash is added here. An empty folder stays empty,
    // since a lone slash would point at the root.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    TMXParser parser(*map, folder);
    XmlSource source(sourceName, xml);
    if (!parser.parseMap(source)) {
        if (error) *error = parser.error();
        // The map has not been autoreleased or shown to anyone yet, so a plain delete is right for
        // the half-filled object.
        delete map;
        return nullptr;
    }
    map->autorelease();
    return map;
}

// Images and tilesets named in the map are looked up from the folder of the resolved file. Returns
// null on failure, with the reason in `error` when one is given.
TMXMapInfo* TMXMapInfo::create(const std::string& file, std::string* error) {
    std::string path, text, message;
    TMXMapInfo* map = nullptr;
    if (readResourceText(file, "TMXMapInfo", path, text, message)) {
        map = createWithXML(text, FileUtils::directoryOf(path), &message, path);
        if (!map) log("TMXMapInfo: %s", message.c_str());
    }
    if (!map && error) *error = message;
    return map;
}

Size TMXMapInfo::getContentSize() const {
    // Converts to float before multiplying, so a large map cannot overflow int.
    return Size(float(m_width) * float(m_tileWidth), float(m_height) * float(m_tileHeight));
}

// Picks the tileset with the highest firstGid not above the gid, so their order does not matter.
// With tilesets starting at 1 and 101, gid 150 belongs to the second. Gid 0 gives null. The
// pointer refers into m_tilesets and lives no longer than the map.
const TMXTilesetInfo* TMXMapInfo::tilesetForGid(uint32_t gid) const {
    gid = tmxGid(gid);
    const TMXTilesetInfo* best = nullptr;
    for (const TMXTilesetInfo& tileset : m_tilesets) {
        if (tileset.firstGid <= gid && (!best || tileset.firstGid > best->firstGid)) best = &tileset;
    }
    return gid == 0 ? nullptr : best;
}

// Names need not be unique, and the first match in file order wins. The result is borrowed from
// the map, or null.
const TMXLayerInfo* TMXMapInfo::getLayer(const std::string& name) const {
    for (const TMXLayerInfo& layer : m_layers) {
        if (layer.name == name) return &layer;
    }
    return nullptr;
}

const TMXObjectGroupInfo* TMXMapInfo::getObjectGroup(const std::string& name) const {
    for (const TMXObjectGroupInfo& group : m_objectGroups) {
        if (group.name == name) return &group;
    }
    return nullptr;
}

const ValueMap& TMXMapInfo::getPropertiesForGid(uint32_t gid) const {
    // A static empty map lets the function return a reference even when the gid has no tileset or
    // the tile has no properties.
    static const ValueMap empty;
    const TMXTilesetInfo* tileset = tilesetForGid(gid);
    if (!tileset) return empty;
    const auto it = tileset->tileProperties.find(tmxGid(gid) - tileset->firstGid);
    return it == tileset->tileProperties.end() ? empty : it->second;
}

}  // namespace eng

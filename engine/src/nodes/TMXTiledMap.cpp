/*
 * Turns parsed TMX data into nodes that draw themselves. Both ways of creating a map end in
 * buildFrom, which retains the parsed info, loads one texture per tileset, adds a child node per
 * tile layer and creates the object groups. Layers and groups hold bare pointers into that info,
 * so they depend on the map's reference to it. While drawing, a layer goes back to the map for
 * tilesets and textures, matching the two lists by index.
 */
#include "engine/TMXTiledMap.h"

#include "CreateWith.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace eng {

// --- TMXLayer ---

bool TMXLayer::initWithMap(TMXTiledMap* map, const TMXLayerInfo* info) {
    if (!Node::init()) return false;
    m_map = map;
    m_info = info;
    setName(info->name);
    setVisible(info->visible);
    // Scales 0..1 to 0..255, rounding to nearest: 0.5 gives 127.5 + 0.5 = 128.
    setOpacity(uint8_t(info->opacity * 255.f + 0.5f));
    setPosition(info->offset);
    const Size tile = map->getTileSize();
    setContentSize(Size(float(info->width) * tile.width, float(info->height) * tile.height));
    return true;
}

Size TMXLayer::getMapTileSize() const { return m_map->getTileSize(); }

uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoordinate) const {
    // The casts drop the fraction, so (2.7, 1.2) reads cell (2, 1). The raw value carries flip
    // flags next to the id; this keeps the id, getTileFlagsAt the flags.
    return tmxGid(m_info->rawGidAt(int(tileCoordinate.x), int(tileCoordinate.y)));
}

uint32_t TMXLayer::getTileFlagsAt(const Vec2& tileCoordinate) const {
    return tmxFlags(m_info->rawGidAt(int(tileCoordinate.x), int(tileCoordinate.y)));
}

Vec2 TMXLayer::getPositionAt(const Vec2& tileCoordinate) const {
    const Size tile = getMapTileSize();
    // Rows count down from the top while y grows upwards, so the row is mirrored. With 10 rows of
    // 32-high tiles, row 0 sits at y = 9 * 32 = 288 and row 9 at 0. The result is the cell's
    // lower-left corner.
    return Vec2(float(int(tileCoordinate.x)) * tile.width,
                float(m_info->height - 1 - int(tileCoordinate.y)) * tile.height);
}

Value TMXLayer::getProperty(const std::string& name) const { return valueForKey(m_info->properties, name); }

void TMXLayer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const TMXMapInfo* info = m_map->getMapInfo();
    const std::vector<TMXTilesetInfo>& tilesets = info->getTilesets();
    if (tilesets.empty()) return;
    const Color4B color(m_displayedColor, m_displayedOpacity);
    for (int row = 0; row < m_info->height; ++row) {
        for (int col = 0; col < m_info->width; ++col) {
            const uint32_t raw = m_info->rawGidAt(col, row);
            const uint32_t gid = tmxGid(raw);
            // Id 0 marks an empty cell.
            if (gid == 0) continue;
            const TMXTilesetInfo* ts = info->tilesetForGid(gid);
            if (!ts) continue;
            // The pointer difference is the tileset's index, which holds only because ts points
            // into this same vector.
            const Texture2D* tex = m_map->getTilesetTexture(size_t(ts - tilesets.data()));
            if (!tex) continue;
            Rect region = ts->rectForGid(gid);
            if (region.size.width <= 0 || region.size.height <= 0) continue;

            // Tiled flips the diagonal first (a transpose), then horizontally
            // and vertically. A transpose is the region read as if stored
            // turned clockwise, mirrored vertically.
            const bool diagonal = (raw & kTMXFlippedDiagonally) != 0;
            const bool flipX = (raw & kTMXFlippedHorizontally) != 0;
            // The transposed region already contains one vertical mirror, so the flags combine by
            // exclusive or: diagonal alone sets flipY, diagonal plus vertical cancels it.
            const bool flipY = ((raw & kTMXFlippedVertically) != 0) != diagonal;
            // A turned tile swaps its sides: a 32x48 region covers 48x32 on screen.
            if (diagonal) region.size = Size(region.size.height, region.size.width);
            // Tiles larger than the grid stand on their cell's lower-left corner, as Tiled draws them.
            const Rect at(getPositionAt(Vec2(float(col), float(row))), region.size);
            renderer.drawQuad(tex, makeQuad(nodeToWorld, at, tex, region, diagonal, flipX, flipY), color,
                              BlendMode::Alpha);
        }
    }
}

// --- TMXObjectGroup ---

ValueMap TMXObjectGroup::getObject(const std::string& name) const {
    // The first object with the name wins; without a match the caller gets an empty map.
    for (const Value& object : m_info->objects)
        if (object["name"].asString() == name) return object.asValueMap();
    return {};
}

Value TMXObjectGroup::getProperty(const std::string& name) const { return valueForKey(m_info->properties, name); }

// --- TMXTiledMap ---

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    return createWith(new TMXTiledMap(), [&](TMXTiledMap* m) { return m->initWithFile(tmxFile); });
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& xml, const std::string& resourcePath) {
    return createWith(new TMXTiledMap(), [&](TMXTiledMap* m) { return m->initWithXML(xml, resourcePath); });
}

TMXTiledMap::~TMXTiledMap() {
    for (Texture2D* t : m_tilesetTextures)
        if (t) t->release();
    // Drops the reference each group got from new in buildFrom. m_info is checked because
    // buildFrom can fail before setting it.
    for (TMXObjectGroup* g : m_groups) g->release();
    if (m_info) m_info->release();
}

bool TMXTiledMap::initWithFile(const std::string& tmxFile) {
    return Node::init() && buildFrom(TMXMapInfo::create(tmxFile));
}

bool TMXTiledMap::initWithXML(const std::string& xml, const std::string& resourcePath) {
    if (!Node::init()) return false;
    std::string error;
    TMXMapInfo* info = TMXMapInfo::createWithXML(xml, resourcePath, &error);
    if (!info) log("TMXTiledMap: %s", error.c_str());  // unlike create(), the reader is silent here
    // A null info is passed on as well; buildFrom answers false for it.
    return buildFrom(info);
}

bool TMXTiledMap::buildFrom(TMXMapInfo* info) {
    if (!info) return false;
    info->retain();
    m_info = info;
    setContentSize(info->getContentSize());

    // A missing tileset image is logged by the cache; its tiles are not drawn.
    for (const TMXTilesetInfo& ts : info->getTilesets()) {
        Texture2D* tex = TextureCache::getInstance().addImage(ts.imagePath);
        if (tex) tex->retain();
        // Failed images are stored as null too, since skipping one would shift every later tileset
        // onto the wrong texture.
        m_tilesetTextures.push_back(tex);
    }
    int z = 0;
    for (const TMXLayerInfo& layerInfo : info->getLayers()) {
        // The layer keeps the address of layerInfo, so the info's layer list must not change once
        // the map is built.
        auto* layer = createWith(new TMXLayer(), [&](TMXLayer* l) { return l->initWithMap(this, &layerInfo); });
        // z rises in file order, so later layers draw over earlier ones.
        if (layer) addChild(layer, z++);
    }
    for (const TMXObjectGroupInfo& groupInfo : info->getObjectGroups()) {
        auto* group = new TMXObjectGroup();
        group->m_info = &groupInfo;
        m_groups.push_back(group);
    }
    return true;
}

Value TMXTiledMap::getProperty(const std::string& name) const { return valueForKey(m_info->getProperties(), name); }

TMXLayer* TMXTiledMap::getLayer(const std::string& name) const {
    // Looks at direct children only, and the cast passes over nodes of other types added to the
    // map. With duplicate names the first match is returned.
    for (Node* child : getChildren())
        if (auto* layer = dynamic_cast<TMXLayer*>(child); layer && layer->getLayerName() == name) return layer;
    return nullptr;
}

TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& name) const {
    for (TMXObjectGroup* g : m_groups)
        if (g->getGroupName() == name) return g;
    return nullptr;
}

Texture2D* TMXTiledMap::getTilesetTexture(size_t tileset) const {
    // Null means either an index out of range or an image that failed to load; draw skips the tile
    // in both cases.
    return tileset < m_tilesetTextures.size() ? m_tilesetTextures[tileset] : nullptr;
}

}  // namespace eng

// A map made with the Tiled editor as a node: each tile layer is a child
// TMXLayer (drawn in file order, hidden layers kept but not drawn), object
// groups are kept for lookups. The content size is the map size in tiles
// times the tile size; the anchor is the lower-left corner.
#pragma once

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/TMXReader.h"
#include "engine/Value.h"

namespace eng {

class Texture2D;
class TMXTiledMap;

// One tile layer. Tile coordinates are (column, row from the top), as Tiled
// shows them.
class TMXLayer : public Node {
public:
    const std::string& getLayerName() const { return m_info->name; }
    Size getLayerSize() const { return Size(float(m_info->width), float(m_info->height)); }
    Size getMapTileSize() const;
    // The tile's gid without flip flags (0 for none or outside the layer), and
    // the flags alone.
    uint32_t getTileGIDAt(const Vec2& tileCoordinate) const;
    uint32_t getTileFlagsAt(const Vec2& tileCoordinate) const;
    // Lower-left corner of a tile in the layer's space.
    Vec2 getPositionAt(const Vec2& tileCoordinate) const;
    const ValueMap& getProperties() const { return m_info->properties; }
    Value getProperty(const std::string& name) const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    friend class TMXTiledMap;
    TMXLayer() = default;
    bool initWithMap(TMXTiledMap* map, const TMXLayerInfo* info);

    // Non-owning: the map owns the layer and outlives its drawing.
    const TMXTiledMap* m_map = nullptr;
    const TMXLayerInfo* m_info = nullptr;
};

// The objects of one object group, each a ValueMap with "x", "y" (lower-left
// corner, y up from the map's bottom edge), "name", "width", "height" and the
// object's own properties.
class TMXObjectGroup : public Ref {
public:
    const std::string& getGroupName() const { return m_info->name; }
    const ValueVector& getObjects() const { return m_info->objects; }
    // The first object with this name, or an empty map.
    ValueMap getObject(const std::string& name) const;
    const ValueMap& getProperties() const { return m_info->properties; }
    Value getProperty(const std::string& name) const;
    const Vec2& getPositionOffset() const { return m_info->offset; }

private:
    friend class TMXTiledMap;
    TMXObjectGroup() = default;
    const TMXObjectGroupInfo* m_info = nullptr;
};

class TMXTiledMap : public Node {
public:
    // Answers nothing (the reader logs why) when the file is missing or malformed.
    static TMXTiledMap* create(const std::string& tmxFile);
    static TMXTiledMap* createWithXML(const std::string& xml, const std::string& resourcePath);
    bool initWithFile(const std::string& tmxFile);
    bool initWithXML(const std::string& xml, const std::string& resourcePath);
    ~TMXTiledMap() override;

    // In tiles.
    Size getMapSize() const { return m_info->getMapSize(); }
    Size getTileSize() const { return m_info->getTileSize(); }
    const ValueMap& getProperties() const { return m_info->getProperties(); }
    Value getProperty(const std::string& name) const;
    const ValueMap& getPropertiesForGID(uint32_t gid) const { return m_info->getPropertiesForGid(gid); }

    TMXLayer* getLayer(const std::string& name) const;
    // Nothing when the map has no group of that name.
    TMXObjectGroup* getObjectGroup(const std::string& name) const;
    const std::vector<TMXObjectGroup*>& getObjectGroups() const { return m_groups; }

    const TMXMapInfo* getMapInfo() const { return m_info; }
    // The loaded image of a tileset (by its index in the map), nothing when it could not be loaded.
    Texture2D* getTilesetTexture(size_t tileset) const;

protected:
    TMXTiledMap() = default;
    bool buildFrom(TMXMapInfo* info);

    TMXMapInfo* m_info = nullptr;
    std::vector<Texture2D*> m_tilesetTextures;
    std::vector<TMXObjectGroup*> m_groups;
};

}  // namespace eng

/*
 * Loads sprite sheets and keeps their frames by name for the whole program. A sheet is read as a
 * property list, its texture is fetched at once or deferred through TextureCache, and each valid
 * entry becomes a retained SpriteFrame. Frames, the names each sheet brought in and the last fault
 * per sheet are kept in separate tables, so a sheet can be removed as a unit. The sheet table is
 * keyed by resolved path, the fault table by the name the caller used.
 */
#include "engine/SpriteFrameCache.h"
#include "engine/Resets.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PlistReader.h"
#include "engine/TextureCache.h"

namespace eng {

namespace {

// The sheet's texture: next to the sheet first, then anywhere FileUtils looks.
std::string textureNextTo(const std::string& sheetPath, const std::string& textureName) {
    if (textureName.empty()) return {};
    if (!FileUtils::isAbsolutePath(textureName)) {
        const std::string beside = FileUtils::directoryOf(sheetPath) + textureName;
        if (FileUtils::getInstance().isFileExist(beside)) return beside;
    }
    return textureName;
}

// A dot counts as an extension only after the last slash: "a/b.plist" becomes "a/b.png", while
// "ui.v2/sheet" keeps its folder name and becomes "ui.v2/sheet.png".
std::string withPngExtension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + ".png";
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return instance;
}

void SpriteFrameCache::reset() {
    getInstance().removeSpriteFrames();
    getInstance().m_faults.clear();
}

// Once before the director goes and once after: the freed nodes held frames.
const ResetRegistrar g_framesFirstReset("sprite frames, first pass", [] { SpriteFrameCache::reset(); },
                                        reset_order::kCachesBeforeDirector);
const ResetRegistrar g_framesReset(
    "sprite frames", [] { SpriteFrameCache::reset(); }, reset_order::kCaches,
    [] { return std::to_string(SpriteFrameCache::getInstance().getSpriteFrameCount()); });

// Process exit: the frames go with the process.
SpriteFrameCache::~SpriteFrameCache() = default;

// Resolving the path lets different spellings of one file find the same entry. The name itself is
// the fallback, so a key that is not a file, given to addSpriteFramesWithDictionary, still
// matches.
std::string SpriteFrameCache::sheetKey(const std::string& plist) const {
    std::string path = FileUtils::getInstance().findFullPath(plist);
    return path.empty() ? plist : path;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return m_sheets.count(sheetKey(plist)) != 0;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, std::string());
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    return addSheet(plist, textureFile, false);
}

bool SpriteFrameCache::addSpriteFramesDeferred(const std::string& plist) { return addSheet(plist, {}, true); }

bool SpriteFrameCache::addSheet(const std::string& plist, const std::string& textureFile, bool deferred) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(plist);
    std::string& fault = m_faults[plist];
    if (path.empty()) {
        fault = plist + ": file not found";
        return false;
    }
    // A loaded sheet is left alone, so a different textureFile in a later call has no effect until
    // the sheet is removed.
    if (m_sheets.count(path)) return true;

    Value root;
    if (!PlistReader::readFile(path, root, &fault)) return false;
    if (root.getType() != Value::Type::MAP) {
        fault = path + ": not a sprite sheet (the root is not a dictionary)";
        log("SpriteFrameCache: %s", fault.c_str());
        return false;
    }

    // The caller's texture wins, then the name in the sheet's metadata, then the sheet's own path
    // with a .png ending.
    std::string textureName = textureFile;
    if (textureName.empty()) textureName = root["metadata"]["textureFileName"].asString();
    if (textureName.empty()) textureName = withPngExtension(path);
    TextureCache& textures = TextureCache::getInstance();
    const std::string texturePath = textureNextTo(path, textureName);
    Texture2D* texture =
        deferred ? textures.addImageDeferred(texturePath, &fault) : textures.addImage(texturePath, &fault);
    if (!texture) {
        log("SpriteFrameCache: no texture for sheet \"%s\"", plist.c_str());
        return false;
    }
    // Clears what an earlier failed attempt under this name left, so sheetFault reports nothing
    // after a success.
    fault.clear();
    return addSpriteFramesWithDictionary(root.asValueMap(), texture, path);
}

std::string SpriteFrameCache::sheetFault(const std::string& plist) const {
    const auto it = m_faults.find(plist);
    return it == m_faults.end() ? std::string() : it->second;
}

// The sheet's entry is made before its frames are read, so a sheet whose frames are all skipped
// still counts as loaded. Using a key again adds to its names.
bool SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture,
                                                     const std::string& key) {
    if (!texture) return false;
    std::set<std::string>& names = m_sheets[key];
    const float textureWidth = float(texture->getPixelsWide());
    const float textureHeight = float(texture->getPixelsHigh());

    for (const auto& [name, entry] : valueForKey(sheet, "frames").asValueMap()) {
        const Value& rectText = entry["frame"];
        const Rect rect = RectFromString(rectText.asString());
        const bool rotated = entry["rotated"].asBool();
        // A rotated frame covers h x w pixels of the texture.
        const float regionWidth = rotated ? rect.size.height : rect.size.width;
        const float regionHeight = rotated ? rect.size.width : rect.size.height;
        // The region must lie wholly inside the texture. A rotated 30 by 50 frame at x = 100
        // covers 50 pixels across, so the texture must be at least 150 wide. Text that did not
        // parse has no size and is dropped here too.
        if (rect.size.width <= 0 || rect.size.height <= 0 || rect.origin.x < 0 || rect.origin.y < 0 ||
            rect.origin.x + regionWidth > textureWidth || rect.origin.y + regionHeight > textureHeight) {
            log("SpriteFrameCache: frame \"%s\" of \"%s\" has no valid region (\"%s\")", name.c_str(), key.c_str(),
                rectText.asString().c_str());
            continue;
        }
        const Vec2 offset = PointFromString(entry["offset"].asString());
        Size sourceSize = SizeFromString(entry["sourceSize"].asString());
        // Without a usable source size the frame is treated as untrimmed, with its unrotated size.
        if (sourceSize.width <= 0 || sourceSize.height <= 0) sourceSize = rect.size;
        addSpriteFrame(SpriteFrame::create(texture, rect, rotated, offset, sourceSize), name);
        names.insert(name);
    }
    return true;
}

// Retains the new frame before releasing the old one. If both are the same object, the opposite
// order could destroy it while it is being stored.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    frame->retain();
    auto [it, inserted] = m_frames.emplace(name, frame);
    if (!inserted) {
        it->second->release();
        it->second = frame;
    }
}

// The quiet lookup: null for an unknown name. The pointer is borrowed, so a caller that holds on
// to it must retain it.
SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    const auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = findSpriteFrame(name);
    if (!frame) log("SpriteFrameCache: no sprite frame \"%s\"", name.c_str());
    return frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    const auto it = m_frames.find(name);
    if (it == m_frames.end()) return;
    it->second->release();
    m_frames.erase(it);
}

// removeSpriteFrameByName changes m_frames only, so the set of names walked here stays intact. The
// sheet entry goes last for the same reason.
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    const auto sheet = m_sheets.find(sheetKey(plist));
    if (sheet == m_sheets.end()) return;
    for (const std::string& name : sheet->second) removeSpriteFrameByName(name);
    m_sheets.erase(sheet);
}

void SpriteFrameCache::removeSpriteFrames() {
    // The table is moved aside before any release. A release can run destructors, and code reached
    // from them then sees an empty cache, not pointers already released.
    auto frames = std::move(m_frames);
    m_frames.clear();
    m_sheets.clear();
    for (auto& [name, frame] : frames) frame->release();
}

}  // namespace eng

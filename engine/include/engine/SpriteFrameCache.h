// Sprite frames by name, filled from sprite sheets.
//
// Sheet format: an XML property list whose root dictionary holds
//
//   "frames"   dict: frame name -> dict with
//       "frame"      "{{x,y},{w,h}}"  the frame's region in the texture, in
//                                     pixels from the top-left corner, with the
//                                     size as drawn (w x h)
//       "offset"     "{x,y}"          centre of the trimmed image relative to
//                                     the centre of the untrimmed one (y up)
//       "rotated"    <true/>/<false/> stored turned 90 degrees clockwise: the
//                                     texture region is then h x w pixels
//       "sourceSize" "{w,h}"          the untrimmed size (defaults to w x h)
//   "metadata" dict with
//       "textureFileName"  the texture, looked up next to the sheet first,
//                          then by name through FileUtils
//       "size"             "{W,H}" the texture size in pixels
//       "format"           3
//
// Other root keys are ignored, so a sheet may share its file with other data.
// A frame whose region falls outside the texture is skipped with a log line.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/SpriteFrame.h"
#include "engine/Value.h"

namespace eng {

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();
    // Releases every frame and forgets which sheets were loaded.
    static void reset();
    ~SpriteFrameCache();

    // Loads a sheet once (later calls for the same file do nothing). False,
    // with a log line, when the sheet or its texture cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // As addSpriteFramesWithFile, the texture added deferred (its pixels
    // decoded later, see TextureCache::addImageDeferred): for a sheet the
    // screens shown first never draw.
    bool addSpriteFramesDeferred(const std::string& plist);
    // Frames from an already parsed sheet dictionary; `sheetKey` groups them
    // for removeSpriteFramesFromFile.
    bool addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture, const std::string& sheetKey);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // Why the last load of that sheet failed, starting with the file at fault
    // ("path/Candy.png: ..." or "path/Candy.plist:12: ..."); empty once it
    // loaded or when it was never asked for.
    std::string sheetFault(const std::string& plist) const;

    // Replaces any frame of that name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Nothing plus one log line naming the frame when it is unknown.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // Silent variant for probing.
    SpriteFrame* findSpriteFrame(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return m_frames.size(); }

private:
    SpriteFrameCache() = default;
    std::string sheetKey(const std::string& plist) const;
    bool addSheet(const std::string& plist, const std::string& textureFile, bool deferred);

    std::map<std::string, SpriteFrame*> m_frames;
    // Sheet key (full path) -> names of the frames it added.
    std::map<std::string, std::set<std::string>> m_sheets;
    // Sheet name as asked for -> why it did not load.
    std::map<std::string, std::string> m_faults;
};

}  // namespace eng

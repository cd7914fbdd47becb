// Finds resource files by name. A name is looked up in every search path in
// order; inside each search path the resolution folders are tried first, in
// order, then the search path itself:
//   searchPath/resolutionDir1/name, searchPath/resolutionDir2/name, ..., searchPath/name
// and the first existing file wins. Absolute names are used as they are.
// Successful lookups are cached until a search setting changes. Safe to call
// from the texture loader's thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils& getInstance();
    // Back to the defaults: one search path "" (the working folder), no
    // resolution folders, the default writable path, an empty cache.
    static void reset();

    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    void setSearchResolutionsOrder(const std::vector<std::string>& folders);
    void addSearchResolutionsOrder(const std::string& folder, bool front = false);
    std::vector<std::string> getSearchResolutionsOrder() const;

    // The full path of the first match; "" plus one log line naming the file
    // when there is none.
    std::string fullPathForFilename(const std::string& filename) const;
    // Like fullPathForFilename, silent when nothing is found (for probing).
    std::string findFullPath(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    static bool isAbsolutePath(const std::string& path);
    // "dir/sub/name.ext" -> "dir/sub/"; "" for a bare name.
    static std::string directoryOf(const std::string& path);

    // The whole file; empty (and one log line) when missing or unreadable.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    // Reads an exact path, without lookup; false when it cannot be read.
    static bool readFile(const std::string& fullPath, std::vector<uint8_t>& out);

    // A per-user folder for files the game writes, ending in '/'. Defaults to
    // $XDG_DATA_HOME/OrchardSweetRush/ (or ~/.local/share/OrchardSweetRush/);
    // created when first asked for.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    void purgeCachedEntries();

private:
    FileUtils();
    void resetToDefaults();
    std::string lookUp(const std::string& filename) const;

    mutable std::mutex m_mutex;
    std::vector<std::string> m_searchPaths;
    std::vector<std::string> m_resolutionDirs;
    mutable std::unordered_map<std::string, std::string> m_cache;
    mutable std::string m_writablePath;
};

}  // namespace eng

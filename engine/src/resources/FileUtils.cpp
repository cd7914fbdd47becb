/*
 * Finds files by trying folders in order and reads them whole into memory. Names go through
 * lookUp, which remembers its hits in m_cache, while readFile takes a path as it stands. One mutex
 * guards the folder lists, the cache and the writable path. A change to either list clears the
 * cache, since an old hit may no longer be the first match.
 */
#include "engine/FileUtils.h"
#include "engine/Resets.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/UserFolders.h"

namespace eng {

namespace {

// An empty path stays empty; a slash added to it would point at the root.
std::string asFolder(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

void assignFolders(std::vector<std::string>& folders, const std::vector<std::string>& paths) {
    folders.clear();
    for (const auto& p : paths) folders.push_back(asFolder(p));
}

void insertFolder(std::vector<std::string>& folders, const std::string& path, bool front) {
    // Folders are tried from the front, so a folder put there wins over the others.
    folders.insert(front ? folders.begin() : folders.end(), asFolder(path));
}

bool isRegularFile(const std::string& path) {
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}


}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::reset() { getInstance().resetToDefaults(); }

// Runs the same reset as the registration below at another place in the order. Repeating it does
// no harm, because resetToDefaults assigns fixed values.
const ResetRegistrar g_filesFirstReset("file lookup, first pass", [] { FileUtils::reset(); },
                                       reset_order::kCachesBeforeDirector + 2);
const ResetRegistrar g_filesReset(
    "file lookup", [] { FileUtils::reset(); }, reset_order::kCaches + 2, [] {
        std::string paths;
        for (const std::string& p : FileUtils::getInstance().getSearchPaths()) paths += "[" + p + "]";
        return paths;
    });

FileUtils::FileUtils() { resetToDefaults(); }

void FileUtils::resetToDefaults() {
    // All fields change under one lock, so no lookup can pair the new folders with old cache
    // entries.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchPaths = {""};
    m_resolutionDirs.clear();
    m_cache.clear();
    m_writablePath.clear();
}

// An empty list leaves lookUp no folder to try, and then just absolute names resolve.
void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(m_mutex);
    assignFolders(m_searchPaths, paths);
    m_cache.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(m_mutex);
    insertFolder(m_searchPaths, path, front);
    m_cache.clear();
}

// Returns a copy, so the caller can walk it without holding the lock.
std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_searchPaths;
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& folders) {
    std::lock_guard<std::mutex> lock(m_mutex);
    assignFolders(m_resolutionDirs, folders);
    m_cache.clear();
}

void FileUtils::addSearchResolutionsOrder(const std::string& folder, bool front) {
    std::lock_guard<std::mutex> lock(m_mutex);
    insertFolder(m_resolutionDirs, folder, front);
    m_cache.clear();
}

std::vector<std::string> FileUtils::getSearchResolutionsOrder() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_resolutionDirs;
}

bool FileUtils::isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

// Keeps the slash: "a/b.png" gives "a/", and a bare "b.png" gives an empty text.
std::string FileUtils::directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileUtils::lookUp(const std::string& filename) const {
    if (filename.empty()) return {};
    // An absolute path comes back without a look at the disk, so a result here does not prove that
    // the file exists.
    if (isAbsolutePath(filename)) return filename;

    std::lock_guard<std::mutex> lock(m_mutex);
    // A hit is not tested again, even if the file has gone since. Misses are not stored, so a file
    // that appears later is found.
    if (const auto it = m_cache.find(filename); it != m_cache.end()) return it->second;
    // With search paths a/ and b/ and resolution folder hd/, x.png is tried as a/hd/x.png,
    // a/x.png, b/hd/x.png, b/x.png. The search path thus outranks the resolution folder.
    for (const auto& searchPath : m_searchPaths) {
        for (const auto& dir : m_resolutionDirs) {
            std::string candidate = searchPath + dir + filename;
            if (isRegularFile(candidate)) return m_cache[filename] = std::move(candidate);
        }
        std::string candidate = searchPath + filename;
        if (isRegularFile(candidate)) return m_cache[filename] = std::move(candidate);
    }
    return {};
}

std::string FileUtils::findFullPath(const std::string& filename) const { return lookUp(filename); }

// Differs from findFullPath in logging a miss, so that one suits names that may well be absent.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    std::string path = lookUp(filename);
    if (path.empty()) log("FileUtils: file not found: \"%s\"", filename.c_str());
    return path;
}

bool FileUtils::isFileExist(const std::string& filename) const {
    const std::string path = lookUp(filename);
    // The second test is needed because lookUp passes absolute paths and cached hits through
    // unchecked.
    return !path.empty() && isRegularFile(path);
}

bool FileUtils::readFile(const std::string& fullPath, std::vector<uint8_t>& out) {
    out.clear();
    // Opening a directory as a stream can succeed on Linux, so the type is tested first.
    if (!isRegularFile(fullPath)) return false;
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    in.seekg(0, std::ios::beg);
    out.resize(size_t(size));
    // An empty file skips the read and counts as success. A short read clears the buffer, so no
    // caller gets half a file.
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) {
        out.clear();
        return false;
    }
    return true;
}

// An empty result can mean a missing file, a failed read or an empty file; just the first two are
// logged.
std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<uint8_t> data;
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) return data;
    if (!readFile(path, data)) log("FileUtils: cannot read \"%s\"", path.c_str());
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    const std::vector<uint8_t> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        // The default folder is worked out at first use and kept. The lock ends before the folder
        // is created, so lookups do not wait for the disk.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_writablePath.empty()) m_writablePath = asFolder(userDataFolder());
        path = m_writablePath;
    }
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // An empty path brings the default folder back at the next getWritablePath.
    m_writablePath = asFolder(path);
}

// Needed when files come or go while the folder lists stay the same.
void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cache.clear();
}

}  // namespace eng

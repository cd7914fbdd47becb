/*
 * Keeps settings in memory as typed text and saves them to one XML file with a backup beside it.
 * The first getInstance() loads the file; setters and deletions change the map and mark it
 * unsaved, and flush() writes the whole map through writeFile(). m_fileGood says the file on disk
 * is known to be whole and may become the backup, m_fileBlocked that a damaged file must be moved
 * aside first. When the file cannot be used, recover() tries the backup, then single entries, then
 * starts empty, and report() passes the outcome to the handler or queues it.
 */
#include "engine/UserDefault.h"
#include "engine/Resets.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>

#include "engine/Log.h"
#include "engine/UserFolders.h"
#include "storage/AtomicFile.h"
#include "storage/StoreFormat.h"

namespace eng {
namespace {

constexpr const char* kFileName = "UserDefault.xml";
constexpr const char* kBackupSuffix = ".bak";

// Made by the first getInstance() and deleted by reset(), so a pointer obtained earlier must not
// be used after a reset.
UserDefault* s_instance = nullptr;
// The folder stays across the reset: the store is only read anew from it.
const ResetRegistrar g_storeReset(
    "store", [] { UserDefault::reset(); }, reset_order::kEngine + 1,
    [] { return std::string(s_instance ? "loaded" : "none"); });
std::string s_dataDirectory;  // empty = the per-user default

// A folder that already exists is no error, so this can be called before each write.
bool ensureDirectory(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return !ec;
}


// Whole-text number parses; anything left over means "not a number".
template <class T>
std::optional<T> parseWhole(const std::string& text) {
    T v{};
    const char* b = text.data();
    const char* e = b + text.size();
    const auto [end, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || end != e || text.empty()) return std::nullopt;
    return v;
}

using Type = UserDefault::Entry::Type;

// The value of any entry as a number, the way the game's configuration reads
// them: text "5" is 5, a bool is 0 or 1; other text is not a number.
std::optional<double> asNumber(const UserDefault::Entry& e) {
    // The words are tested whatever the entry's type, so a string "true" also counts as 1.
    if (e.text == "true") return 1.0;
    if (e.text == "false") return 0.0;
    if (e.type == Type::Int) {
        if (auto i = parseWhole<int>(e.text)) return double(*i);
    }
    return parseWhole<double>(e.text);
}

}  // namespace

UserDefault::UserDefault() = default;

UserDefault* UserDefault::getInstance() {
    if (!s_instance) {
        // The pointer is set before load() because loading may call the problem handler; a
        // getInstance() from there then finds this object instead of starting a second load.
        s_instance = new UserDefault();
        s_instance->load();
    }
    return s_instance;
}

// Without an instance this just records the folder for the first load. With one, the entries and
// failure state of the old folder are dropped, unsaved changes included, and the new folder's file
// is read at once; flush() first to keep them.
void UserDefault::setDataDirectory(const std::string& dir) {
    s_dataDirectory = dir;
    ++s_revision;
    if (s_instance) {
        s_instance->m_entries.clear();
        s_instance->m_fileBlocked = false;
        s_instance->m_failedWrites = 0;
        s_instance->m_failureReported = false;
        s_instance->load();
    }
}

std::string UserDefault::getDataDirectory() {
    return s_dataDirectory.empty() ? userDataFolder() : s_dataDirectory;
}

const std::string& UserDefault::getDataDirectorySetting() { return s_dataDirectory; }

std::string UserDefault::getFilePath() { return getDataDirectory() + "/" + kFileName; }

// Links are followed first, so the backup lies beside the real file and not beside the link. Both
// are then in one folder, as a hard link between them needs.
std::string UserDefault::getBackupPath() { return followLinks(getFilePath()) + kBackupSuffix; }

// Does not flush: changes not yet saved are gone. The next getInstance() reads the file again.
void UserDefault::reset() {
    ++s_revision;
    delete s_instance;
    s_instance = nullptr;
    s_batchDepth = 0;
    s_flushHeld = false;
    s_writesLeft = -1;
    s_problemHandler = nullptr;
    s_pendingProblems.clear();
}

UserDefault::Batch::Batch() { ++s_batchDepth; }

UserDefault::Batch::~Batch() {
    // Batches nest, and only the outermost one writes, once, however many flushes were held. The
    // test for a positive depth covers a reset() while a batch is open: the depth is then 0
    // already and must not go negative.
    if (s_batchDepth > 0 && --s_batchDepth == 0 && s_flushHeld) {
        s_flushHeld = false;
        getInstance()->flush();
    }
}

void UserDefault::setProblemHandler(ProblemHandler handler) {
    s_problemHandler = std::move(handler);
    if (!s_problemHandler) return;
    // The queue is emptied into a local before the first call, so a handler that touches the queue
    // cannot disturb this loop. An empty handler leaves the queue for a later one.
    const std::vector<Problem> pending = std::move(s_pendingProblems);
    s_pendingProblems.clear();
    for (Problem p : pending) s_problemHandler(p);
}

void UserDefault::report(Problem problem) {
    if (s_problemHandler)
        s_problemHandler(problem);
    else
        s_pendingProblems.push_back(problem);
}

// With 2, two more flushes try to write and later ones answer true without writing. 0 stops at
// once, and a negative number sets no limit.
void UserDefault::stopWritingAfter(int flushes) { s_writesLeft = flushes; }

void UserDefault::load() {
    const std::string dir = getDataDirectory();
    if (!ensureDirectory(dir)) log("UserDefault: cannot create the data folder %s", dir.c_str());
    // Assume the worst until the file has parsed. Entries taken from the backup or salvaged thus
    // stay marked unsaved, and the next flush writes them without replacing the backup.
    m_fileGood = false;
    m_unsaved = true;
    const std::string path = followLinks(getFilePath());
    std::string text, error;
    switch (readWholeFile(path, text, error)) {
        case ReadResult::Missing:
            // Only a copy left (the file was deleted by hand): take it back.
            if (readWholeFile(getBackupPath(), text, error) == ReadResult::Ok && parseStore(text, m_entries, error)) {
                log("UserDefault: %s is missing; loaded its last good copy %s", path.c_str(), getBackupPath().c_str());
                report(Problem::Restored);
            }
            return;
        // There is no text to salvage from an unreadable file, so recover() gets an empty one and
        // depends on the backup.
        case ReadResult::Failed: recover(std::string(), "unreadable (" + error + ")"); return;
        case ReadResult::Ok: break;
    }
    if (parseStore(text, m_entries, error)) {
        m_fileGood = true;
        m_unsaved = false;
    } else
        recover(text, "corrupt (" + error + ")");
}

// Runs from load() and writes no store itself. The damaged file is renamed, not deleted, and the
// recovered entries reach the disk with the next flush.
void UserDefault::recover(const std::string& damagedText, const std::string& why) {
    const std::string path = followLinks(getFilePath());
    std::string aside;
    const std::string where = moveFileAside(aside) ? "moved it to " + aside
                                                   : "could not move it aside (" + std::string(std::strerror(errno)) +
                                                         "), so it is left alone";
    std::string copy, error, outcome;
    const std::string backup = getBackupPath();
    const bool haveCopy = readWholeFile(backup, copy, error) == ReadResult::Ok;
    if (haveCopy && parseStore(copy, m_entries, error)) {
        outcome = "loaded the last good copy " + backup;
        report(Problem::Restored);
    } else {
        // Neither reads whole: keep every entry that still does, the damaged
        // file's first since it is the newer.
        StoreEntries fromCopy;
        salvageStore(damagedText, m_entries);
        if (haveCopy) salvageStore(copy, fromCopy);
        // insert() skips keys already present. If the damaged file yields lives 5 and the copy
        // lives 3 and coins 10, the result is lives 5 and coins 10.
        m_entries.insert(fromCopy.begin(), fromCopy.end());
        if (!m_entries.empty()) {
            outcome = "kept the " + std::to_string(m_entries.size()) + " entries that still read";
            report(Problem::Salvaged);
        } else {
            outcome = "starting from defaults";
            report(Problem::Reset);
        }
    }
    log("UserDefault: %s is %s; %s; %s", path.c_str(), why.c_str(), where.c_str(), outcome.c_str());
}

// Renames the file to the first free ".corrupt-N" name. On failure m_fileBlocked stays set, and
// writeFile() tries again before it writes.
bool UserDefault::moveFileAside(std::string& aside) {
    const std::string path = followLinks(getFilePath());
    for (int n = 1; n < 10000; ++n) {
        aside = path + ".corrupt-" + std::to_string(n);
        std::error_code ec;
        // rename() would replace an existing file, so a taken name is passed over. symlink_status
        // does not follow links, so a dangling link counts as taken too.
        if (std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found) continue;
        if (::rename(path.c_str(), aside.c_str()) == 0) {
            m_fileBlocked = false;
            return true;
        }
        break;
    }
    m_fileBlocked = true;
    return false;
}

bool UserDefault::flush() {
    // True here means the flush is put off, not done; the outermost Batch carries it out when it
    // ends.
    if (s_batchDepth > 0) {
        s_flushHeld = true;
        return true;
    }
    // The file already holds every entry: a save point that changed nothing
    // costs no write (and no sync).
    if (!m_unsaved && m_fileGood && !m_fileBlocked) return true;
    // Counts flushes that had something to write, including failed ones and those the next line
    // drops.
    ++s_flushCount;
    if (s_writesLeft == 0) return true;  // the process counts as dead
    if (s_writesLeft > 0) --s_writesLeft;
    if (writeFile()) {
        m_failedWrites = 0;
        m_failureReported = false;
        return true;
    }
    // Every write carries the whole store, so the next save point retries
    // all that is still unsaved; only a run of failures is worth a word.
    if (++m_failedWrites >= kFailuresBeforeNotice && !m_failureReported) {
        m_failureReported = true;
        report(Problem::SaveFailing);
    }
    return false;
}

bool UserDefault::writeFile() {
    const std::string path = followLinks(getFilePath());
    // The file could not be moved aside when it was loaded. Unless that works now the write is
    // given up, so its content is not lost.
    if (m_fileBlocked) {
        std::string aside;
        if (!moveFileAside(aside)) {
            log("UserDefault: not writing %s over a file that could not be read", path.c_str());
            return false;
        }
        log("UserDefault: moved the unreadable %s to %s", path.c_str(), aside.c_str());
    }
    // The folder may have been removed since loading. If it cannot be made, the write below fails
    // and gives the reason.
    ensureDirectory(getDataDirectory());
    std::string error;
    const std::string text = serialiseStore(m_entries);
    // Only a file known to be whole becomes the last good copy.
    const bool written = m_fileGood ? replaceFileKeepingOld(path, getBackupPath(), text, error)
                                    : writeFileAtomically(path, text, error);
    if (!written) {
        log("UserDefault: flush failed: %s", error.c_str());
        return false;
    }
    // What was just written is whole, so the next write may keep it as the backup. After a failure
    // m_unsaved stays set and a later flush retries.
    m_fileGood = true;
    m_unsaved = false;
    return true;
}

// All setters end here. The revision moves even when the value stays the same, but only a real
// change marks the store unsaved. The type counts as well: int "5" replaced by string "5" is a
// change.
void UserDefault::set(const std::string& key, Entry::Type type, std::string text) {
    ++s_revision;
    const auto [it, added] = m_entries.try_emplace(key, Entry{type, text});
    if (!added) {
        // The same value again leaves nothing new for the file.
        if (it->second.type == type && it->second.text == text) return;
        it->second = Entry{type, std::move(text)};
    }
    m_unsaved = true;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    set(key, Type::Bool, value ? "true" : "false");
}
void UserDefault::setIntegerForKey(const std::string& key, int value) {
    set(key, Type::Int, storeNumberText(value));
}
void UserDefault::setFloatForKey(const std::string& key, float value) {
    set(key, Type::Float, storeNumberText(value));
}
void UserDefault::setDoubleForKey(const std::string& key, double value) {
    set(key, Type::Double, storeNumberText(value));
}
void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    set(key, Type::String, value);
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const auto it = m_entries.find(key);
    if (it == m_entries.end()) return defaultValue;
    const Entry& e = it->second;
    if (e.text == "true") return true;
    if (e.text == "false") return false;
    // Other text counts as a number: "0" is false, "2" is true, and "abc" gives the default.
    const auto n = asNumber(e);
    return n ? *n != 0.0 : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    const auto it = m_entries.find(key);
    if (it == m_entries.end()) return defaultValue;
    // Whole int text is read directly, whatever the entry's type. The rest goes through double:
    // "3.9" gives 3, "-3.9" gives -3, "true" gives 1 and "1e10" the largest int.
    if (auto exact = parseWhole<int>(it->second.text)) return *exact;
    const auto n = asNumber(it->second);
    if (!n || std::isnan(*n)) return defaultValue;
    // Reals truncate toward zero; out-of-range values clamp.
    if (*n >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (*n <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(*n);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    const auto it = m_entries.find(key);
    if (it == m_entries.end()) return defaultValue;
    // Reading straight to float avoids rounding twice, first to double and then to float. Text
    // beyond float's range, such as "1e300", fails here and is handled as a double below.
    if (auto exact = parseWhole<float>(it->second.text)) return *exact;
    const auto n = asNumber(it->second);
    if (!n) return defaultValue;
    // Beyond float's range: infinity, rather than an undefined conversion.
    if (std::fabs(*n) > double(std::numeric_limits<float>::max()) && std::isfinite(*n))
        return *n > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return float(*n);
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    const auto it = m_entries.find(key);
    if (it == m_entries.end()) return defaultValue;
    const auto n = asNumber(it->second);
    return n ? *n : defaultValue;
}

// Gives the stored text whatever the type, so an int 5 reads as "5" and a bool as "true" or
// "false".
std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const auto it = m_entries.find(key);
    return it == m_entries.end() ? defaultValue : it->second.text;
}

bool UserDefault::hasKey(const std::string& key) const { return m_entries.count(key) != 0; }

void UserDefault::deleteValueForKey(const std::string& key) {
    // Removing a key that is not there changes neither the revision nor the unsaved mark, so it
    // causes no write.
    if (!m_entries.erase(key)) return;
    m_unsaved = true;
    ++s_revision;
}

}  // namespace eng

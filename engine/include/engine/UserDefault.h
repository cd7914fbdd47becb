// The persistent key-value store. Entries are typed; reads answer the given
// default for an absent key. Writes stay in memory until flush(), which
// replaces the file atomically and durably (temp file, fsync, rename, fsync of
// the folder), so a crash leaves either the old or the new content. The file
// it replaces is kept beside it as "<file>.bak", the last good copy.
//
// A file that cannot be read back (damaged, torn, unreadable, or failing its
// checksum) is moved aside with a ".corrupt-<n>" suffix and logged; the store
// then loads the last good copy, or else every entry of the two files that
// still reads, or else starts empty. What happened is reported to the problem
// handler, which the game uses to tell the player.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

class UserDefault {
public:
    static UserDefault* getInstance();
    // Where the file lives (created if needed); default: the per-user data
    // folder ($XDG_DATA_HOME or ~/.local/share, then "OrchardSweetRush").
    // Drops the in-memory entries and loads the file from the new folder. An
    // empty dir goes back to the default.
    static void setDataDirectory(const std::string& dir);
    static std::string getDataDirectory();
    // The folder given to setDataDirectory (empty: the default is in use).
    static const std::string& getDataDirectorySetting();
    // Full path of the store's file.
    static std::string getFilePath();
    // Where the last good copy is kept: beside the file the store writes (the
    // target, when the store's file is a symbolic link).
    static std::string getBackupPath();
    // Forgets the instance, batches, the handler and the test seams, without
    // writing (tests).
    static void reset();

    // Changes that belong together (a won level, the launch's catch-up) reach
    // the disk in one write: while a Batch lives, flush() only notes that a
    // write is due, and the outermost Batch writes once as it ends.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    enum class Problem {
        Restored,     // the file was damaged; the last good copy was loaded
        Salvaged,     // both were damaged; the entries that still read were kept
        Reset,        // nothing could be read; the store started empty
        SaveFailing,  // writes keep failing (read-only folder, full disk)
    };
    using ProblemHandler = std::function<void(Problem)>;
    // Problems found before a handler was set are handed to it at once.
    static void setProblemHandler(ProblemHandler handler);
    // Consecutive failed writes after which SaveFailing is reported, once
    // until a write succeeds again.
    static constexpr int kFailuresBeforeNotice = 2;

    // Test seam for crash points: after `flushes` more writes, the process
    // counts as dead and later flushes write nothing (negative: never).
    static void stopWritingAfter(int flushes);
    // Writes attempted so far in this process (tests count an action's saves;
    // a flush with nothing unsaved attempts none).
    static int flushCount() { return s_flushCount; }

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    void deleteValueForKey(const std::string& key);
    // Writes the file now; answers false (and logs) when it could not. When
    // the file already holds every entry (nothing changed since the last
    // good write, or only to the same values) there is nothing to write.
    bool flush();

    // Grows with every change of any entry (and with a reload or reset), and
    // never repeats within a process: a reader that shows stored values every
    // frame rereads them only when it has moved.
    static uint64_t revision() { return s_revision; }

    // One stored entry as the file keeps it: its type and its value as text.
    struct Entry {
        enum class Type { Bool, Int, Float, Double, String } type;
        std::string text;
    };

private:
    UserDefault();
    void load();
    // Renames the file to the first free "<file>.corrupt-<n>" (named in
    // `aside`); answers false when that failed, in which case flush() must
    // not write over it.
    bool moveFileAside(std::string& aside);
    // After the file proved damaged: the last good copy, or what still reads.
    void recover(const std::string& damagedText, const std::string& why);
    bool writeFile();
    void set(const std::string& key, Entry::Type type, std::string text);
    static void report(Problem problem);

    static inline uint64_t s_revision = 1;
    static inline int s_flushCount = 0;
    static inline int s_writesLeft = -1;
    static inline int s_batchDepth = 0;
    static inline bool s_flushHeld = false;
    static inline ProblemHandler s_problemHandler;
    static inline std::vector<Problem> s_pendingProblems;
    std::map<std::string, Entry> m_entries;
    // The file could not be read nor moved aside: leave it alone.
    bool m_fileBlocked = false;
    // The file on disk is one this store read or wrote whole: the next write
    // may keep it as the last good copy.
    bool m_fileGood = false;
    // Entries changed since the file last took them whole.
    bool m_unsaved = true;
    int m_failedWrites = 0;
    bool m_failureReported = false;
};

}  // namespace eng

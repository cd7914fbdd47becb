// The persistent key-value store. Entries are typed; reads answer the given
// default for an absent key. Writes stay in memory until flush(), which
// replaces the file atomically and durably (temp file, fsync, rename, fsync of
// the folder), so a crash leaves either the old or the new content.
// A file that cannot be read back is moved aside with a ".corrupt-<n>" suffix,
// logged, and the store starts empty.
#pragma once

#include <cstdint>
#include <map>
#include <string>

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
    // Full path of the store's file.
    static std::string getFilePath();
    // Forgets the instance without writing (tests).
    static void reset();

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
    // Writes the file now; answers false (and logs) when it could not.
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
    // Renames the file to the first free "<file>.corrupt-<n>"; answers false
    // when that failed, in which case flush() must not write over it.
    bool moveFileAside(const std::string& why);
    void set(const std::string& key, Entry::Type type, std::string text);

    static inline uint64_t s_revision = 1;
    std::map<std::string, Entry> m_entries;
    // The file could not be read nor moved aside: leave it alone.
    bool m_fileBlocked = false;
};

}  // namespace eng

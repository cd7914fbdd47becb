/*
 * Builds the per-user data and config paths, creating nothing on disk: an XDG variable wins,
 * otherwise a fixed subfolder of the home folder is used.
 */
#include "engine/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace eng {

namespace {

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0]) return home;
    // With HOME unset or empty, the real user id's password entry decides.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

std::string underBase(const char* xdgVariable, const char* homeRelative) {
    // Relative values are ignored, as the XDG specification asks: "data" falls through to the home
    // folder, "/data" is used.
    if (const char* xdg = std::getenv(xdgVariable); xdg && xdg[0] == '/') return std::string(xdg) + "/" + kUserFolderName;
    const std::string home = homeFolder();
    // No home at all: beside the working folder.
    return (home.empty() ? std::string(".") : home) + "/" + homeRelative + "/" + kUserFolderName;
}

}  // namespace

std::string userDataFolder() { return underBase("XDG_DATA_HOME", ".local/share"); }

std::string userConfigFolder() { return underBase("XDG_CONFIG_HOME", ".config"); }

}  // namespace eng

#include "engine/Application.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "DesktopShell.h"
#include "engine/UserDefault.h"

namespace eng {

namespace {
Application* s_instance = nullptr;
// Allocations from this size on get a mapping of their own.
constexpr int kOwnMappingBytes = 256 * 1024;

std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// A headless run without --data-dir keeps its store in a fresh folder of its
// own, gone at the end, so tools and scripts never touch the player's save.
class ThrowAwayDataFolder {
public:
    ThrowAwayDataFolder() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "orchard-sweet-rush-XXXXXX").string();
        if (ec || !mkdtemp(pattern.data())) {
            // Nowhere to put it: the store then has nowhere to go either, rather than the real save.
            pattern = "/nonexistent/orchard-sweet-rush-headless";
        } else {
            m_folder = pattern;
        }
        m_previous = UserDefault::getDataDirectorySetting();
        UserDefault::setDataDirectory(pattern);
    }
    ~ThrowAwayDataFolder() {
        // Forgotten, not reloaded: loading would create the previous folder.
        UserDefault::reset();
        UserDefault::setDataDirectory(m_previous);
        std::error_code ec;
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ec);
    }
    ThrowAwayDataFolder(const ThrowAwayDataFolder&) = delete;
    ThrowAwayDataFolder& operator=(const ThrowAwayDataFolder&) = delete;

private:
    std::string m_folder;
    std::string m_previous;
};
}  // namespace

Application::Application() { s_instance = this; }

Application::~Application() {
    if (s_instance == this) s_instance = nullptr;
}

Application* Application::getInstance() { return s_instance; }

int Application::run(const DesktopOptions& options) {
    // Pictures and their decoding buffers are large and come and go while
    // loading: each in a mapping of its own goes back to the system whole when
    // freed, where the heap would keep the holes (a fixed threshold, since
    // malloc's moving one rises to the largest picture freed).
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    m_options = options;
    m_inBackground = false;
    m_drawnFrames = 0;
    m_steppedFrames = 0;
    m_gameTime = 0.0;
    if (options.seed) srand48(*options.seed);
    std::optional<ThrowAwayDataFolder> throwAway;
    if (!options.dataDir.empty()) {
        UserDefault::setDataDirectory(options.dataDir);
    } else if (options.headless) {
        throwAway.emplace();
    }
    // The shell goes first: it saves into the store on its way out.
    DesktopShell shell(*this, m_options);
    return shell.run();
}

std::vector<std::string> Application::resourceFolders(const std::vector<std::string>& shipped) const {
    namespace fs = std::filesystem;
    std::vector<std::string> folders;
    std::vector<fs::path> seen;
    auto add = [&](const std::string& folder, bool mustExist) {
        std::error_code ec;
        if (folder.empty() || (mustExist && !fs::is_directory(folder, ec))) return;
        const fs::path canonical = fs::weakly_canonical(folder, ec);
        for (const auto& s : seen)
            if (s == canonical) return;
        seen.push_back(canonical);
        folders.push_back(withSlash(folder));
    };
    // The player asked for this one, so it stays even if it is not there yet.
    add(m_options.resourcesDir, false);
    for (const auto& folder : shipped) add(folder, true);
    return folders;
}

std::string Application::getExecutableDirectory() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string dir = withSlash(base);
    SDL_free(base);
    return dir;
}

void Application::requestScreenshot(const std::string& path) { m_pendingScreenshot = path; }

}  // namespace eng

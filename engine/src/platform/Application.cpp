#include "engine/Application.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <cstdlib>
#include <filesystem>

#include "DesktopShell.h"
#include "engine/UserDefault.h"

namespace eng {

namespace {
Application* s_instance = nullptr;

std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}
}  // namespace

Application::Application() { s_instance = this; }

Application::~Application() {
    if (s_instance == this) s_instance = nullptr;
}

Application* Application::getInstance() { return s_instance; }

int Application::run(const DesktopOptions& options) {
    m_options = options;
    m_inBackground = false;
    m_drawnFrames = 0;
    m_steppedFrames = 0;
    m_gameTime = 0.0;
    if (options.seed) srand48(*options.seed);
    if (!options.dataDir.empty()) UserDefault::setDataDirectory(options.dataDir);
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

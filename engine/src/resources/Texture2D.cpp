#include "engine/Texture2D.h"

#include <atomic>

namespace eng {

namespace {
std::atomic<long> g_liveTextures{0};
}

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> rgba, const std::string& key) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return nullptr;
    Texture2D* texture = createSizeOnly(width, height, key);
    texture->m_pixels = std::move(rgba);
    return texture;
}

Texture2D* Texture2D::createSizeOnly(int width, int height, const std::string& key) {
    if (width <= 0 || height <= 0) return nullptr;
    auto* texture = new Texture2D();
    texture->m_width = width;
    texture->m_height = height;
    texture->m_path = key;
    ++g_liveTextures;
    texture->autorelease();
    return texture;
}

Texture2D::~Texture2D() {
    if (m_backend && m_backendRelease) m_backendRelease(m_backend);
    if (m_width > 0) --g_liveTextures;
}

void Texture2D::setBackendHandle(void* handle, std::function<void(void*)> release) {
    if (m_backend && m_backendRelease && m_backend != handle) m_backendRelease(m_backend);
    m_backend = handle;
    m_backendRelease = std::move(release);
}

void Texture2D::dropPixels() { std::vector<uint8_t>().swap(m_pixels); }

long Texture2D::liveTextures() { return g_liveTextures.load(); }

}  // namespace eng

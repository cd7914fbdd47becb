/*
 * Holds a picture's size, key, pixel bytes and backend handle, and counts the textures alive. A
 * texture starts either with its pixels or as a size alone; the second kind can receive its bytes
 * later through setPendingPixels. Both factories return an autoreleased object, so a caller that
 * keeps it must retain it.
 */
#include "engine/Texture2D.h"

#include <atomic>

#include "engine/Resets.h"

namespace eng {

namespace {
std::atomic<long> g_liveTextures{0};
PixelFormat g_defaultFormat = PixelFormat::AUTO;

const ResetRegistrar g_formatReset(
    "default pixel format", [] { Texture2D::setDefaultPixelFormat(PixelFormat::AUTO); }, reset_order::kEngine,
    [] { return std::to_string(int(Texture2D::getDefaultPixelFormat())); });
}  // namespace

int bytesPerPixel(PixelFormat format) { return format == PixelFormat::RGB565 ? 2 : 4; }

void Texture2D::setDefaultPixelFormat(PixelFormat format) { g_defaultFormat = format; }

PixelFormat Texture2D::getDefaultPixelFormat() { return g_defaultFormat; }

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> pixels, const std::string& key,
                                       PixelFormat format) {
    if (format == PixelFormat::AUTO) format = PixelFormat::RGBA8888;
    // A 3x2 picture needs 24 bytes as RGBA8888 but 12 as RGB565; the size_t casts keep the product
    // from overflowing int.
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height) * size_t(bytesPerPixel(format)))
        return nullptr;
    Texture2D* texture = createSizeOnly(width, height, key);
    texture->m_format = format;
    texture->m_pixels = std::move(pixels);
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
    // Pairs with the increment in createSizeOnly, which comes after a positive width is set.
    if (m_width > 0) --g_liveTextures;
}

void Texture2D::setBackendHandle(void* handle, std::function<void(void*)> release) {
    // Setting the same handle again replaces the release function without freeing the handle.
    if (m_backend && m_backendRelease && m_backend != handle) m_backendRelease(m_backend);
    m_backend = handle;
    m_backendRelease = std::move(release);
}

void Texture2D::setPendingPixels(std::vector<uint8_t> pixels, PixelFormat format) {
    // Cleared before the size check, so an empty or ill-fitting vector also ends the wait, leaving
    // the pixels as they were.
    m_pixelsPending = false;
    if (format == PixelFormat::AUTO) format = PixelFormat::RGBA8888;
    if (pixels.size() != size_t(m_width) * size_t(m_height) * size_t(bytesPerPixel(format))) return;
    m_format = format;
    m_pixels = std::move(pixels);
}

// The swap gives the memory back, which clear() need not do.
void Texture2D::dropPixels() { std::vector<uint8_t>().swap(m_pixels); }

long Texture2D::liveTextures() { return g_liveTextures.load(); }

}  // namespace eng

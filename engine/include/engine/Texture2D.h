// A decoded image held as straight-alpha RGBA8 pixels, or for large opaque
// pictures asked for that way as 16-bit RGB 5-6-5, half the bytes. Renderers
// that upload to the GPU keep their own handle in the backend slot and free it
// through the release hook when the texture goes away.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {

enum class PixelFormat {
    // What the file holds: RGBA8888 for every picture.
    AUTO,
    RGBA8888,
    // Two bytes a pixel in native byte order, red in the top five bits. Only
    // opaque pictures are made so; one with transparency keeps RGBA8888.
    RGB565,
};

// Bytes a pixel takes in `format`.
int bytesPerPixel(PixelFormat format);

class Texture2D : public Ref {
public:
    // Answers nothing for an empty image or pixels of the wrong size.
    static Texture2D* createWithPixels(int width, int height, std::vector<uint8_t> pixels, const std::string& key,
                                       PixelFormat format = PixelFormat::RGBA8888);
    // A size and no pixels, as if dropPixels had been called: for runs that
    // never draw.
    static Texture2D* createSizeOnly(int width, int height, const std::string& key);
    ~Texture2D() override;

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return Size(float(m_width), float(m_height)); }
    // In the texture's format (RGBA8888 or RGB565), row 0 at the top.
    const std::vector<uint8_t>& getPixels() const { return m_pixels; }
    PixelFormat getPixelFormat() const { return m_format; }

    // The format pictures loaded from now on are made in (AUTO by default):
    // the texture cache reads it when it is asked for a picture. Set it
    // around the creation of the pictures it is meant for, then back to AUTO.
    static void setDefaultPixelFormat(PixelFormat format);
    static PixelFormat getDefaultPixelFormat();
    // Frees the pixels and keeps the size. For runs that never draw: only
    // sizes matter there, and a smaller process forks faster.
    void dropPixels();
    // Known by its size while its pixels are still to be decoded (see
    // TextureCache::addImageDeferred): whoever needs the pixels asks the
    // texture cache for them first.
    bool pixelsPending() const { return m_pixelsPending; }
    // The cache key: full path of the file it came from, or a made-up name.
    const std::string& getPath() const { return m_path; }

    void* getBackendHandle() const { return m_backend; }
    void setBackendHandle(void* handle, std::function<void(void*)> release);

    // Process-wide number of textures alive (leak checks in tests).
    static long liveTextures();

private:
    friend class TextureCache;
    Texture2D() = default;
    // The cache fills a deferred texture in place, so frames and sprites made
    // from it meanwhile draw the decoded picture.
    void setPendingPixels(std::vector<uint8_t> pixels, PixelFormat format);
    bool m_pixelsPending = false;
    int m_width = 0, m_height = 0;
    PixelFormat m_format = PixelFormat::RGBA8888;
    std::vector<uint8_t> m_pixels;
    std::string m_path;
    void* m_backend = nullptr;
    std::function<void(void*)> m_backendRelease;
};

// Sets the default pixel format for its lifetime, then puts the one before back.
class DefaultPixelFormat {
public:
    explicit DefaultPixelFormat(PixelFormat format) : m_previous(Texture2D::getDefaultPixelFormat()) {
        Texture2D::setDefaultPixelFormat(format);
    }
    ~DefaultPixelFormat() { Texture2D::setDefaultPixelFormat(m_previous); }
    DefaultPixelFormat(const DefaultPixelFormat&) = delete;
    DefaultPixelFormat& operator=(const DefaultPixelFormat&) = delete;

private:
    PixelFormat m_previous;
};

}  // namespace eng

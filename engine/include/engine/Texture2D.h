// A decoded image held as straight-alpha RGBA8 pixels. Renderers that upload
// to the GPU keep their own handle in the backend slot and free it through the
// release hook when the texture goes away.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {

class Texture2D : public Ref {
public:
    // Answers nothing for an empty image.
    static Texture2D* createWithPixels(int width, int height, std::vector<uint8_t> rgba, const std::string& key);
    // A size and no pixels, as if dropPixels had been called: for runs that
    // never draw.
    static Texture2D* createSizeOnly(int width, int height, const std::string& key);
    ~Texture2D() override;

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return Size(float(m_width), float(m_height)); }
    // RGBA8, row 0 at the top.
    const std::vector<uint8_t>& getPixels() const { return m_pixels; }
    // Frees the pixels and keeps the size. For runs that never draw: only
    // sizes matter there, and a smaller process forks faster.
    void dropPixels();
    // The cache key: full path of the file it came from, or a made-up name.
    const std::string& getPath() const { return m_path; }

    void* getBackendHandle() const { return m_backend; }
    void setBackendHandle(void* handle, std::function<void(void*)> release);

    // Process-wide number of textures alive (leak checks in tests).
    static long liveTextures();

private:
    Texture2D() = default;
    int m_width = 0, m_height = 0;
    std::vector<uint8_t> m_pixels;
    std::string m_path;
    void* m_backend = nullptr;
    std::function<void(void*)> m_backendRelease;
};

}  // namespace eng

#include "resources/ImageDecoder.h"

#include "engine/FileUtils.h"
#include "resources/ImageCheck.h"

#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

namespace eng {

bool decodeImage(const std::vector<uint8_t>& bytes, DecodedImage& out, std::string& error) {
    out = {};
    if (bytes.empty()) {
        error = "empty file";
        return false;
    }
    if (!checkImageBytes(bytes.data(), bytes.size(), error)) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = SDL_GetError();
        return false;
    }
    if (!imageSizeAccepted(rgba->w, rgba->h)) {
        error = "unsupported image size " + std::to_string(rgba->w) + "x" + std::to_string(rgba->h);
        SDL_FreeSurface(rgba);
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    const size_t rowBytes = size_t(rgba->w) * 4;
    out.rgba.resize(rowBytes * size_t(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(out.rgba.data() + rowBytes * size_t(y),
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(rgba->pitch) * size_t(y), rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool readImageSize(const std::vector<uint8_t>& bytes, DecodedImage& out, std::string& error) {
    out = {};
    if (bytes.empty()) {
        error = "empty file";
        return false;
    }
    ImageSize declared;
    if (!checkImageBytes(bytes.data(), bytes.size(), declared, error)) return false;
    if (declared.width == 0) {
        if (!decodeImage(bytes, out, error)) return false;
        std::vector<uint8_t>().swap(out.rgba);
        return true;
    }
    out.width = declared.width;
    out.height = declared.height;
    return true;
}

bool loadImageFile(const std::string& path, bool sizeOnly, DecodedImage& out, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::readFile(path, bytes)) {
        error = "cannot be read";
        return false;
    }
    return sizeOnly ? readImageSize(bytes, out, error) : decodeImage(bytes, out, error);
}

void releaseDecoderThreadState() { SDL_TLSCleanup(); }

}  // namespace eng

#include "resources/ImageDecoder.h"

#include "engine/FileUtils.h"
#include "resources/CopiedPages.h"
#include "resources/ImageCheck.h"

#include <SDL.h>
#include <SDL_image.h>

namespace eng {

namespace {

// Whether any pixel of the loaded picture can be see-through.
bool mayBeTransparent(SDL_Surface* surface) {
    if (SDL_HasColorKey(surface)) return true;
    const SDL_PixelFormat* format = surface->format;
    if (const SDL_Palette* palette = format->palette) {
        for (int i = 0; i < palette->ncolors; ++i)
            if (palette->colors[i].a != 255) return true;
        return false;
    }
    return format->Amask != 0;
}

}  // namespace

bool decodeImage(const std::vector<uint8_t>& bytes, DecodedImage& out, std::string& error, PixelFormat wanted) {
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
    if (!imageSizeAccepted(loaded->w, loaded->h)) {
        error = "unsupported image size " + std::to_string(loaded->w) + "x" + std::to_string(loaded->h);
        SDL_FreeSurface(loaded);
        return false;
    }
    out.format = wanted == PixelFormat::RGB565 && !mayBeTransparent(loaded) ? PixelFormat::RGB565
                                                                            : PixelFormat::RGBA8888;
    const Uint32 target = out.format == PixelFormat::RGB565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGBA32;
    // Straight from the decoder's picture into ours: a large one is held
    // twice at most while it is decoded, never three times.
    SDL_Surface* source = loaded;
    if (SDL_ISPIXELFORMAT_INDEXED(loaded->format->format) || SDL_HasColorKey(loaded)) {
        // Palettes and colour keys need SDL's surface conversion (a key becomes alpha).
        source = SDL_ConvertSurfaceFormat(loaded, target, 0);
        SDL_FreeSurface(loaded);
        if (!source) {
            error = SDL_GetError();
            return false;
        }
    }
    const int pitch = source->w * bytesPerPixel(out.format);
    // Grown band by band: a page of ours is touched only when its rows arrive.
    out.rgba.reserve(size_t(pitch) * size_t(source->h));
    SDL_LockSurface(source);
    bool converted = true;
    const auto* from = static_cast<const uint8_t*>(source->pixels);
    // The decoder's picture is freed right after, so its pages go as soon as
    // they are converted (its memory is its own unless preallocated).
    copyInBands(source->h, size_t(source->pitch), (source->flags & SDL_PREALLOC) ? nullptr : from,
                [&](int row, int rows) {
                    out.rgba.resize(size_t(row + rows) * size_t(pitch));
                    converted = converted &&
                                SDL_ConvertPixels(source->w, rows, source->format->format,
                                                  from + size_t(row) * size_t(source->pitch), source->pitch, target,
                                                  out.rgba.data() + size_t(row) * size_t(pitch), pitch) == 0;
                });
    SDL_UnlockSurface(source);
    if (!converted) {
        error = SDL_GetError();
        SDL_FreeSurface(source);
        out = {};
        return false;
    }
    out.width = source->w;
    out.height = source->h;
    SDL_FreeSurface(source);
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

bool loadImageFile(const std::string& path, bool sizeOnly, DecodedImage& out, std::string& error,
                   PixelFormat wanted) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::readFile(path, bytes)) {
        error = "cannot be read";
        return false;
    }
    return sizeOnly ? readImageSize(bytes, out, error) : decodeImage(bytes, out, error, wanted);
}

void releaseDecoderThreadState() { SDL_TLSCleanup(); }

}  // namespace eng

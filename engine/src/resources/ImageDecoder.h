// Turns the bytes of an image file (PNG, JPEG, ... whatever SDL2_image reads)
// into straight-alpha RGBA8 pixels, or 16-bit RGB 5-6-5 when asked for and the
// picture is opaque, row 0 at the top. Needs no video subsystem and is safe on
// the loader thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Texture2D.h"

namespace eng {

struct DecodedImage {
    int width = 0;
    int height = 0;
    // RGBA8888 or RGB565, never AUTO.
    PixelFormat format = PixelFormat::RGBA8888;
    std::vector<uint8_t> rgba;
};

// False with a reason when the bytes are not a readable image. `wanted` RGB565
// gives 5-6-5 pixels for a picture without transparency, RGBA8888 for others.
bool decodeImage(const std::vector<uint8_t>& bytes, DecodedImage& out, std::string& error,
                 PixelFormat wanted = PixelFormat::AUTO);

// Only the size, from the header of a PNG or JPEG after the same check a
// decode makes, so what this accepts decodes too; other formats are decoded
// to learn it. The answer carries no pixels.
bool readImageSize(const std::vector<uint8_t>& bytes, DecodedImage& out, std::string& error);

// Reads a file and decodes it (as decodeImage with `wanted`), or only learns
// its size; logs nothing, so any thread may call it.
bool loadImageFile(const std::string& path, bool sizeOnly, DecodedImage& out, std::string& error,
                   PixelFormat wanted = PixelFormat::AUTO);

// Frees what the decoder keeps per thread (SDL's error text); a thread that
// decoded calls it before it ends.
void releaseDecoderThreadState();

}  // namespace eng

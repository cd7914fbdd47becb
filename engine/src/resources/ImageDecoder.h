// Turns the bytes of an image file (PNG, JPEG, ... whatever SDL2_image reads)
// into straight-alpha RGBA8 pixels, row 0 at the top. Needs no video
// subsystem and is safe on the loader thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// False with a reason when the bytes are not a readable image.
bool decodeImage(const std::vector<uint8_t>& bytes, DecodedImage& out, std::string& error);

// Only the size, from the header of a PNG or JPEG after the same check a
// decode makes, so what this accepts decodes too; other formats are decoded
// to learn it. The answer carries no pixels.
bool readImageSize(const std::vector<uint8_t>& bytes, DecodedImage& out, std::string& error);

// Reads a file and decodes it, or only learns its size; logs nothing, so any
// thread may call it.
bool loadImageFile(const std::string& path, bool sizeOnly, DecodedImage& out, std::string& error);

// Frees what the decoder keeps per thread (SDL's error text); a thread that
// decoded calls it before it ends.
void releaseDecoderThreadState();

}  // namespace eng

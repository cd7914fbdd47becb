// Looks over the bytes of a PNG or JPEG file before it is decoded: the sizes
// its header claims, and for a PNG every chunk, its checksums and the whole
// compressed picture. The decoding libraries print their complaints straight
// to the terminal and hand back half a picture from a cut-off file; what
// passes here decodes quietly and whole. Other formats pass unchecked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

// Anything bigger is a broken or hostile file, not game art.
constexpr int kMaxImageSide = 16384;
constexpr int64_t kMaxImagePixels = int64_t(8192) * 8192;

// False with a reason when the file would not decode soundly.
bool checkImageBytes(const uint8_t* data, size_t size, std::string& error);

// The size a header declares; 0 x 0 for a format not looked into.
struct ImageSize {
    int width = 0;
    int height = 0;
};
// The same check, also handing back the header's size when it passes.
bool checkImageBytes(const uint8_t* data, size_t size, ImageSize& declared, std::string& error);

// Whether a decoded (or declared) size is one the game takes.
bool imageSizeAccepted(int64_t width, int64_t height);

}  // namespace eng

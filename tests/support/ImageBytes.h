// Image files made byte by byte for tests: a small valid PNG, and the ways a
// real one arrives broken (cut off, random bytes, an absurd header size).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testimages {

using Bytes = std::vector<uint8_t>;

// A w x h RGBA PNG, one colour; interlaced when asked.
Bytes png(uint32_t width, uint32_t height, bool interlaced = false);

// The same file claiming another size in its header, the checksum made right.
Bytes withHeaderSize(Bytes png, uint32_t width, uint32_t height);

struct Broken {
    const char* what;
    Bytes bytes;
};
// Truncated twice (inside the picture, before the end chunk), random bytes,
// a 100000 x 100000 header, a flipped byte in the picture data.
std::vector<Broken> brokenVariants(const Bytes& png);

void write(const std::string& path, const Bytes& bytes);
Bytes read(const std::string& path);

}  // namespace testimages

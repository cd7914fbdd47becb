/*
 * Writes PNG files chunk by chunk with zlib doing the packing and the checksums, and makes damaged
 * copies of a given file. The damage relies on the fixed layout at the start and end of a PNG, so
 * the input must be a whole file such as png() returns.
 */
#include "ImageBytes.h"

#include <fstream>
#include <iterator>
#include <random>

#include <zlib.h>

namespace testimages {

namespace {

// Highest byte first, as PNG wants it: 0x01020304 becomes 01 02 03 04.
void put32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void chunk(Bytes& out, const char* type, const Bytes& body) {
    put32(out, uint32_t(body.size()));
    // The checksum covers the type and the body but not the length, so its start is marked after
    // the length is written.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put32(out, uint32_t(crc32(0L, out.data() + start, uInt(out.size() - start))));
}

}  // namespace

Bytes png(uint32_t width, uint32_t height, bool interlaced) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    put32(header, width);
    put32(header, height);
    // 8 bits a channel, colour type 6 (RGBA), standard compression and filtering, then the
    // interlace flag.
    header.insert(header.end(), {8, 6, 0, 0, uint8_t(interlaced ? 1 : 0)});
    chunk(out, "IHDR", header);
    // Raw rows, filter byte 0; an interlaced picture is the same pixels per pass.
    static const int kAdam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                     {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    Bytes raw;
    // A table row holds the first x, first y, x step and y step of a pass. Without interlacing,
    // one pass visits every pixel.
    for (int p = 0; p < (interlaced ? 7 : 1); ++p) {
        const uint32_t x0 = interlaced ? kAdam7[p][0] : 0, y0 = interlaced ? kAdam7[p][1] : 0;
        const uint32_t dx = interlaced ? kAdam7[p][2] : 1, dy = interlaced ? kAdam7[p][3] : 1;
        // A pass without pixels must not leave filter bytes behind. In a 3 x 3 picture the second
        // pass starts at x 4 and is skipped whole.
        if (width <= x0 || height <= y0) continue;
        for (uint32_t y = y0; y < height; y += dy) {
            raw.push_back(0);
            for (uint32_t x = x0; x < width; x += dx) raw.insert(raw.end(), {200, 40, 40, 255});
        }
    }
    Bytes packed(compressBound(uLong(raw.size())));
    // Goes in as the room available and comes back as the bytes used, to which the buffer is then
    // cut.
    uLongf packedSize = uLongf(packed.size());
    compress(packed.data(), &packedSize, raw.data(), uLong(raw.size()));
    packed.resize(packedSize);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

Bytes withHeaderSize(Bytes file, uint32_t width, uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        // The signature (8), length (4) and type (4) come first, so the width is at byte 16 and
        // the height at 20.
        file[16 + i] = uint8_t(width >> (24 - 8 * i));
        file[20 + i] = uint8_t(height >> (24 - 8 * i));
    }
    // 17 bytes from offset 12: the type and the 13-byte header body. The checksum follows at 29.
    const uint32_t crc = uint32_t(crc32(0L, file.data() + 12, 17));
    for (int i = 0; i < 4; ++i) file[29 + i] = uint8_t(crc >> (24 - 8 * i));
    return file;
}

std::vector<Broken> brokenVariants(const Bytes& file) {
    std::mt19937 rng(7);
    Bytes noise(file.size());
    for (uint8_t& b : noise) b = uint8_t(rng());
    Bytes flipped = file;
    flipped[file.size() / 2] ^= 0x55;
    // The end chunk has no body, so it is 12 bytes: length, type and checksum.
    return {
        {"cut off inside the picture", Bytes(file.begin(), file.begin() + long(file.size() / 2))},
        {"cut off before the end chunk", Bytes(file.begin(), file.end() - 12)},
        {"random bytes", noise},
        {"a 100000 x 100000 header", withHeaderSize(file, 100000, 100000)},
        {"a flipped byte", flipped},
    };
}

void write(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

Bytes read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testimages

/*
 * Tells whether PNG or JPEG bytes are whole and within the size limits, without building the
 * picture. checkImageBytes chooses the check by the leading bytes and lets other data pass.
 * checkPng goes through the chunks, tests their checksums and inflates the picture data into a
 * small buffer that RowWalker counts off against the expected rows. checkJpeg reads segments up to
 * the frame header and then looks at the file's last bytes. A failed check leaves its reason in
 * error, and declared may already hold the size by then.
 */
#include "resources/ImageCheck.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <zlib.h>

namespace eng {

namespace {

uint32_t bigEndian32(const uint8_t* p) {
    // The casts come before the shifts because a byte of 0x80 or more, promoted to int, would run
    // into the sign bit at 24.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

std::string sizeText(int64_t width, int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// Walks the inflated picture row by row (each row starts with its filter
// byte), pass by pass when interlaced.
class RowWalker {
public:
    RowWalker(uint32_t width, uint32_t height, int bitsPerPixel, bool interlaced) {
        // Per pass: first column, first row, column step, row step.
        static const int kAdam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        const int passes = interlaced ? 7 : 1;
        for (int p = 0; p < passes; ++p) {
            const uint32_t x0 = interlaced ? kAdam7[p][0] : 0, y0 = interlaced ? kAdam7[p][1] : 0;
            const uint32_t dx = interlaced ? kAdam7[p][2] : 1, dy = interlaced ? kAdam7[p][3] : 1;
            // A pass without pixels has no rows in the stream, not even filter bytes. An
            // interlaced 1 x 1 picture has just the first pass.
            if (width <= x0 || height <= y0) continue;
            // Rounds up: at width 10 the second pass starts at column 4 with step 8, so (10 - 4 +
            // 7) / 8 = 1 column.
            const uint64_t columns = (width - x0 + dx - 1) / dx, rows = (height - y0 + dy - 1) / dy;
            // One filter byte plus the pixels packed into whole bytes: 10 pixels of 1 bit take 1 +
            // 17 / 8 = 3 bytes.
            m_passes.push_back({rows, 1 + (columns * uint64_t(bitsPerPixel) + 7) / 8});
        }
    }

    // False at a filter byte outside 0-4 or data past the last row.
    bool feed(const uint8_t* data, size_t size) {
        while (size > 0) {
            if (m_pass >= m_passes.size()) return false;
            const Pass& pass = m_passes[m_pass];
            if (m_column == 0 && data[0] > 4) return false;
            // Takes no more than the rest of this row. The input may stop in mid-row, and m_row
            // and m_column carry the place over to the next call.
            const uint64_t take = std::min<uint64_t>(size, pass.rowBytes - m_column);
            data += take;
            size -= size_t(take);
            m_column += take;
            if (m_column == pass.rowBytes) {
                m_column = 0;
                if (++m_row == pass.rows) {
                    m_row = 0;
                    ++m_pass;
                }
            }
        }
        return true;
    }

    // m_pass gets past the end only with the last byte of the last row, so a short picture stays
    // incomplete.
    bool complete() const { return m_pass >= m_passes.size(); }

private:
    struct Pass {
        uint64_t rows;
        uint64_t rowBytes;
    };
    std::vector<Pass> m_passes;
    size_t m_pass = 0;
    uint64_t m_row = 0;
    uint64_t m_column = 0;
};

// A palette pixel is a single index, hence one channel. Zero marks an unknown type, which checkPng
// refuses.
int channelsOf(int colourType) {
    switch (colourType) {
        case 0: return 1;
        case 2: return 3;
        case 3: return 1;
        case 4: return 2;
        case 6: return 4;
    }
    return 0;
}

bool depthAllowed(int colourType, int depth) {
    switch (colourType) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        // Stands for types 2, 4 and 6; checkPng has turned unknown types away through channelsOf
        // before asking.
        default: return depth == 8 || depth == 16;
    }
}

// Frees the zlib state on whichever return checkPng takes. open is set after inflateInit succeeds,
// so inflateEnd never sees a stream that was not set up.
struct Inflater {
    z_stream stream{};
    bool open = false;
    ~Inflater() {
        if (open) inflateEnd(&stream);
    }
};

bool checkPng(const uint8_t* data, size_t size, ImageSize& declared, std::string& error) {
    // The caller has matched the 8 signature bytes, so size - at cannot wrap below zero.
    size_t at = 8;
    bool seenHeader = false, seenPalette = false, seenData = false, dataEnded = false, streamEnded = false;
    int colourType = 0;
    std::vector<RowWalker> walker;  // made at the header
    Inflater inflater;
    uint8_t scratch[16384];
    while (true) {
        // The smallest chunk is 12 bytes: length, type and checksum of 4 each.
        if (size - at < 12) {
            error = "PNG cut off after " + std::to_string(at) + " bytes (no IEND chunk)";
            return false;
        }
        const uint32_t length = bigEndian32(data + at);
        const uint8_t* type = data + at + 4;
        const std::string name(reinterpret_cast<const char*>(type), 4);
        // Comparing with what is left avoids a sum that could overflow. The test above keeps size
        // - at - 12 from wrapping, and this one keeps at within size for the next round.
        if (length > 0x7fffffffu || size - at - 12 < length) {
            error = "PNG cut off in chunk " + name + " at byte " + std::to_string(at);
            return false;
        }
        const uint8_t* body = type + 4;
        // The checksum covers the type and the body but not the length field.
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), type, 4 + length);
        if (crc != bigEndian32(body + length)) {
            error = "PNG chunk " + name + " at byte " + std::to_string(at) + " fails its checksum";
            return false;
        }
        at += 12 + size_t(length);
        if (!seenHeader) {
            if (name != "IHDR" || length != 13) {
                error = "PNG does not start with its IHDR chunk";
                return false;
            }
            const uint32_t width = bigEndian32(body), height = bigEndian32(body + 4);
            const int depth = body[8];
            colourType = body[9];
            if (!imageSizeAccepted(width, height)) {
                error = "PNG of " + sizeText(width, height) + " pixels is over the limit of " +
                        std::to_string(kMaxImageSide) + " a side and " + std::to_string(kMaxImagePixels) + " pixels";
                return false;
            }
            // Bytes 10 and 11 are the compression and filter methods, where PNG defines just 0;
            // byte 12 is 1 for an interlaced picture.
            if (channelsOf(colourType) == 0 || !depthAllowed(colourType, depth) || body[10] != 0 || body[11] != 0 ||
                body[12] > 1) {
                error = "PNG header with an unknown format (colour type " + std::to_string(colourType) + ", depth " +
                        std::to_string(depth) + ")";
                return false;
            }
            // Colour type 6 at depth 8 makes 4 * 8 = 32 bits a pixel. From here on walker[0]
            // exists, and no chunk gets past the header test without it.
            walker.emplace_back(width, height, channelsOf(colourType) * depth, body[12] == 1);
            declared = {int(width), int(height)};
            seenHeader = true;
            continue;
        }
        if (name == "PLTE") seenPalette = true;
        if (name == "IDAT") {
            // The IDAT chunks together form one zlib stream and must follow each other directly.
            if (dataEnded) {
                error = "PNG picture data split by other chunks";
                return false;
            }
            if (colourType == 3 && !seenPalette) {
                error = "PNG with a palette picture but no palette";
                return false;
            }
            // Opened at the first IDAT and kept for the next ones, since the stream runs on across
            // chunk borders.
            if (!inflater.open) {
                if (inflateInit(&inflater.stream) != Z_OK) {
                    error = "out of memory";
                    return false;
                }
                inflater.open = true;
            }
            seenData = true;
            inflater.stream.next_in = const_cast<Bytef*>(body);
            inflater.stream.avail_in = length;
            // Each round yields at most 16384 bytes, so memory use does not grow with the picture.
            // Input after the stream's end is not read.
            while (inflater.stream.avail_in > 0 && !streamEnded) {
                inflater.stream.next_out = scratch;
                inflater.stream.avail_out = sizeof scratch;
                const int result = inflate(&inflater.stream, Z_NO_FLUSH);
                if (result != Z_OK && result != Z_STREAM_END) {
                    error = "PNG picture data is corrupt";
                    return false;
                }
                if (!walker[0].feed(scratch, sizeof scratch - inflater.stream.avail_out)) {
                    error = "PNG picture data does not fit its rows";
                    return false;
                }
                streamEnded = result == Z_STREAM_END;
            }
            continue;
        }
        // Any other chunk after the first IDAT closes the picture data.
        if (seenData) dataEnded = true;
        if (name == "IEND") break;
        // Unknown chunks: a critical one (upper-case first letter) cannot be skipped.
        if (!(type[0] & 0x20) && name != "PLTE") {
            error = "PNG with an unknown critical chunk " + name;
            return false;
        }
    }
    // The last two tests differ: a stream can end properly with too few rows, and all rows can be
    // there while the stream's end is missing.
    if (!seenData || !streamEnded || !walker[0].complete()) {
        error = "PNG picture data is incomplete";
        return false;
    }
    return true;
}

bool isFrameStart(uint8_t marker) {
    // The three exceptions lie in the range but are not frame headers: 0xc4 is Huffman tables,
    // 0xc8 is reserved and 0xcc is arithmetic coding conditioning.
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

bool checkJpeg(const uint8_t* data, size_t size, ImageSize& declared, std::string& error) {
    // Markers up to the frame header, which holds the size.
    size_t at = 2;
    bool sized = false;
    // Each round takes one segment: a run of 0xff, the marker byte, then a two-byte length.
    while (!sized) {
        while (at < size && data[at] == 0xff) ++at;
        if (at + 3 > size) {
            error = "JPEG cut off before its frame header";
            return false;
        }
        const uint8_t marker = data[at];
        const size_t length = size_t(data[at + 1]) << 8 | data[at + 2];
        // The length counts its own two bytes but not the marker, so less than 2 is impossible.
        if (length < 2 || size - at - 1 < length) {
            error = "JPEG cut off in a segment at byte " + std::to_string(at);
            return false;
        }
        if (isFrameStart(marker)) {
            // Length, precision, height, width and component count take 2 + 1 + 2 + 2 + 1 = 8
            // bytes, so the reads below stay inside the segment.
            if (length < 8) {
                error = "JPEG frame header too short";
                return false;
            }
            // Height comes before width; the bytes 0x02 0x58 give 2 * 256 + 88 = 600.
            const int height = data[at + 4] << 8 | data[at + 5], width = data[at + 6] << 8 | data[at + 7];
            if (!imageSizeAccepted(width, height)) {
                error = "JPEG of " + sizeText(width, height) + " pixels is over the limit of " +
                        std::to_string(kMaxImageSide) + " a side and " + std::to_string(kMaxImagePixels) + " pixels";
                return false;
            }
            declared = {width, height};
            sized = true;
        }
        at += 1 + length;
    }
    // A whole file ends with its end marker (a few padding bytes may follow).
    size_t end = size;
    while (end > at && data[end - 1] == 0) --end;
    // The end marker must lie wholly behind the frame header, so header bytes cannot pass for it.
    if (end < at + 2 || data[end - 2] != 0xff || data[end - 1] != 0xd9) {
        error = "JPEG cut off (no end marker)";
        return false;
    }
    return true;
}

}  // namespace

bool imageSizeAccepted(int64_t width, int64_t height) {
    // The sides are tested first, so oversized values never reach the product.
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

bool checkImageBytes(const uint8_t* data, size_t size, std::string& error) {
    ImageSize unused;
    return checkImageBytes(data, size, unused, error);
}

bool checkImageBytes(const uint8_t* data, size_t size, ImageSize& declared, std::string& error) {
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Cleared first, so a file refused before its size is accepted does not leave an older size
    // behind.
    declared = {};
    if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0) return checkPng(data, size, declared, error);
    if (size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) return checkJpeg(data, size, declared, error);
    return true;
}

}  // namespace eng

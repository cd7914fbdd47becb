/*
 * Hands whole pages of a buffer back with madvise, either band by band behind a copy or all at
 * once. Both functions round the start up and the end down to page borders, because a page at the
 * edge may also hold bytes of something else.
 */
#include "resources/CopiedPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace eng {

namespace {

constexpr size_t kBandBytes = size_t(1) << 20;

uintptr_t pageSize() {
    static const uintptr_t size = uintptr_t(sysconf(_SC_PAGESIZE));
    return size;
}

}  // namespace

void copyInBands(int rows, size_t pitch, const void* source, const std::function<void(int, int)>& copyRows) {
    if (rows <= 0) return;
    // A pitch of 8192 gives 128 rows a band. A pitch over a megabyte still gives one row, and a
    // pitch of 0 takes all rows at once.
    const int band = int(std::clamp<size_t>(pitch ? kBandBytes / pitch : size_t(rows), 1, size_t(rows)));
    const uintptr_t page = pageSize();
    const uintptr_t start = uintptr_t(source);
    // Only pages wholly inside the buffer: the allocator's own words before
    // and after it stay untouched.
    uintptr_t released = (start + page - 1) & ~(page - 1);
    for (int row = 0; row < rows; row += band) {
        const int count = std::min(band, rows - row);
        copyRows(row, count);
        if (!source) continue;
        // Rounding down leaves a half-copied page for a later band. With 4096-byte pages, start
        // 100 and 10000 bytes done, 10100 rounds to 8192, so the page from 4096 goes.
        const uintptr_t done = (start + size_t(row + count) * pitch) & ~(page - 1);
        if (done > released) {
            madvise(reinterpret_cast<void*>(released), done - released, MADV_DONTNEED);
            released = done;
        }
    }
}

void releaseZeroPages(void* buffer, size_t bytes) {
    const uintptr_t page = pageSize();
    const uintptr_t first = (uintptr_t(buffer) + page - 1) & ~(page - 1);
    const uintptr_t end = (uintptr_t(buffer) + bytes) & ~(page - 1);
    // A buffer that covers no whole page gives end <= first and is left alone.
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

}  // namespace eng

// Copying a large picture from one buffer into another in bands, giving the
// source's pages back to the system as each band is done: the two copies
// never both exist whole, so a 17 MB sheet costs 17 MB and a band, not 34.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace eng {

// Calls copyRows(firstRow, rowCount) over [0, rows) in bands of about a
// megabyte, top first. When `source` is given (rows of `pitch` bytes, a
// buffer about to be freed and never read again), the whole pages of the rows
// already copied are released after each band; they read as zero afterwards.
void copyInBands(int rows, size_t pitch, const void* source, const std::function<void(int, int)>& copyRows);

// Gives back the whole pages of a buffer that holds nothing but zeros (one
// just cleared by its allocator, say); they read as zero again and become
// resident only as they are written. A cleared 17 MB picture then costs
// nothing until it is filled.
void releaseZeroPages(void* buffer, size_t bytes);

}  // namespace eng

// Whole-file replacement that survives a crash or a kill at any moment: the
// old content or the new one, never a torn file.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// Writes `data` to "<path>.tmp" in the same folder, fsyncs it, renames it over
// `path` and fsyncs the folder so the rename itself is on disk. On failure
// answers false with `error` set, and `path` is untouched.
bool writeFileAtomically(const std::string& path, std::string_view data, std::string& error);

}  // namespace eng

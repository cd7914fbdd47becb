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

// The same, but first the file `path` holds now (if any) becomes `keepAs`, in
// the same atomic way, so at every moment both names hold a whole file.
bool replaceFileKeepingOld(const std::string& path, const std::string& keepAs, std::string_view data,
                           std::string& error);

// `path` with every symbolic link along its last part followed, so a write
// replaces the link's target and not the link. A dangling link gives the path
// it points to.
std::string followLinks(const std::string& path);

enum class ReadResult { Ok, Missing, Failed };
// The whole of `path` into `out`. Missing when there is no such file; Failed
// with the reason in `error` when it cannot be opened or read.
ReadResult readWholeFile(const std::string& path, std::string& out, std::string& error);

}  // namespace eng

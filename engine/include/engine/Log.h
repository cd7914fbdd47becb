// The engine's debug log: free-form lines, no levels. Tests can capture it.
#pragma once

#include <functional>
#include <string>

namespace eng {

// printf-style; one call is one line (a trailing newline is added).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces where lines go (stderr by default); an empty function restores it.
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace eng

// The engine's debug log: free-form lines. Tests can capture it.
//
// Two kinds of line: `log` is the game's own notes, for whoever debugs it;
// `warn` is what a player or a level designer can act on (missing or broken
// content, no window, no sound device). A sink receives both. Without one,
// warnings go to stderr always and notes only while the log is verbose.
#pragma once

#include <functional>
#include <string>

namespace eng {

// printf-style; one call is one line (a trailing newline is added).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces where lines go (stderr by default); an empty function restores it.
void setLogSink(std::function<void(const std::string&)> sink);

// Whether notes reach stderr when no sink is set (off unless asked for).
void setVerboseLog(bool verbose);
bool verboseLog();

}  // namespace eng

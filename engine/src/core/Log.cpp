/*
 * Formats printf-style messages and hands each one, under a mutex, to the installed sink, or else
 * to stderr, where plain messages appear only in verbose mode and warnings regardless.
 */
#include "engine/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace eng {
namespace {
std::mutex g_logMutex;
std::function<void(const std::string&)> g_sink;
std::atomic<bool> g_verbose{false};

void emit(bool warning, const char* format, va_list args) {
    char buffer[2048];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    // vsnprintf returns the length it wanted, not what it stored, so the clamp keeps the copy
    // inside the buffer: 3000 wanted gives 2047, and an error gives an empty line.
    std::string line(buffer, n < 0 ? 0 : std::min<size_t>(size_t(n), sizeof buffer - 1));
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (g_sink) {
        // Runs with the mutex held, so a sink must not log or replace itself from inside the call.
        g_sink(line);
    } else if (warning || g_verbose) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}
}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(false, format, args);
    va_end(args);
}

void warn(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(true, format, args);
    va_end(args);
}

void setLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_sink = std::move(sink);
}

void setVerboseLog(bool verbose) { g_verbose = verbose; }

bool verboseLog() { return g_verbose; }

}  // namespace eng

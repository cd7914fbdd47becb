#include "engine/Log.h"

#include <cstdarg>
#include <algorithm>
#include <cstdio>
#include <mutex>

namespace eng {
namespace {
std::mutex g_logMutex;
std::function<void(const std::string&)> g_sink;
}  // namespace

void log(const char* format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::string line(buffer, n < 0 ? 0 : std::min<size_t>(size_t(n), sizeof buffer - 1));
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (g_sink) {
        g_sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void setLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_sink = std::move(sink);
}

}  // namespace eng

// One trace object: the event and the whole visible state of the level at
// that moment (moves, points, stars, targets, every layer of every cell), as
// one line of JSON. The same object, compared as text, proves a replay.
#pragma once

#include <cstdio>
#include <string>

namespace playtest {

// The state of the level being played now; layers are rows, row 0 first.
std::string traceObject(const std::string& event);

// Appends lines to a file (nothing when no file was asked for).
class TraceWriter {
public:
    TraceWriter() = default;
    explicit TraceWriter(const std::string& path, bool append);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    bool ok() const { return m_file != nullptr || m_path.empty(); }
    void write(const std::string& line);

private:
    std::string m_path;
    std::FILE* m_file = nullptr;
};

}  // namespace playtest

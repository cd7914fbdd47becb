// Apple XML property lists, read into Value and written back.
//
// Read: <dict> -> MAP, <array> -> VECTOR, <string> -> STRING, <integer> ->
// INTEGER, <real> -> DOUBLE, <true/>/<false/> -> BOOLEAN, <date> and <data>
// -> STRING (the date text, the base64 text without white space). The root is
// the single element inside <plist> (or the root element when there is no
// <plist> wrapper). Nesting deeper than kMaxPlistDepth is refused.
//
// Errors never throw: the readers answer false and describe the problem as
// "file:line: what", naming the element involved.
#pragma once

#include <string>
#include <string_view>

#include "engine/Types.h"
#include "engine/Value.h"

namespace eng {

constexpr int kMaxPlistDepth = 256;

class PlistReader {
public:
    // Reads a file found through FileUtils. On failure `out` is NONE, the
    // error goes to `error` (when given) and to the log.
    static bool readFile(const std::string& filename, Value& out, std::string* error = nullptr);
    // Parses text; `sourceName` names it in error messages. Does not log.
    static bool readString(std::string_view text, Value& out, std::string* error = nullptr,
                           const std::string& sourceName = "<string>");

    // The root dictionary / array of a file, or an empty one (and a log line)
    // when the file is missing, malformed or of another root type.
    static ValueMap getValueMapFromFile(const std::string& filename);
    static ValueVector getValueVectorFromFile(const std::string& filename);

    // XML plist text for a value (NONE is written as an empty string).
    static std::string writeToString(const Value& root);
    // Writes the text to an exact path; false when it cannot be written.
    static bool writeToFile(const Value& root, const std::string& fullPath);
};

// "{320,1480}" -> (320, 1480); white space around the numbers is allowed.
// Malformed text reads as zero.
Vec2 PointFromString(std::string_view text);
// "{w,h}".
Size SizeFromString(std::string_view text);
// "{{x,y},{w,h}}".
Rect RectFromString(std::string_view text);

}  // namespace eng

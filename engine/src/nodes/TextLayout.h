// Text helpers shared by the bitmap-font and TrueType paths of Label: UTF-8
// decoding and breaking text into lines.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::text {

// Invalid or truncated sequences become U+FFFD, so a bad string still shows
// something instead of vanishing.
std::u32string decodeUtf8(std::string_view s);
std::string encodeUtf8(std::u32string_view s);

enum class Align { Start, Center, End };
// Offset of a span of `inner` inside `outer` (either may be the larger one).
float alignOffset(Align a, float outer, float inner);

// Splits at '\n'; with maxWidth > 0 also wraps between words so that no line
// is wider than maxWidth by `measure`. A word wider than a line is broken
// between characters (texts without spaces, such as Chinese, wrap that way).
std::vector<std::u32string> breakLines(const std::u32string& text, float maxWidth,
                                       const std::function<float(std::u32string_view)>& measure);

}  // namespace eng::text

// The little JSON the runner reads back: one object per line, written by the
// runner itself (records, run results).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace playtest {

// The whole text as a decimal number (optional '-'), or nothing.
std::optional<long> wholeNumber(std::string_view text);

std::string jsonEscape(const std::string& text);
// The raw text of a top-level member's value ("3", "\"a b\"", "{...}"), or nothing.
std::optional<std::string> jsonMember(const std::string& object, const std::string& key);
std::optional<long> jsonLong(const std::string& object, const std::string& key);
std::optional<std::string> jsonString(const std::string& object, const std::string& key);
std::optional<bool> jsonBool(const std::string& object, const std::string& key);

}  // namespace playtest

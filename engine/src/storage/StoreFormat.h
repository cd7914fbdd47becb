// The store's file format, kept apart from the file handling so it can be
// tested (and fuzzed) from memory.
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <userDefault version="1">
//     <entry key="lives" type="int" value="5"/>
//   </userDefault>
//   <!-- crc32 1a2b3c4d -->
//
// Types: bool ("true"/"false"), int, float, double, string. XML cannot carry
// control characters (not even as references) nor invalid UTF-8, so in keys
// and values those bytes, and "%" itself, are written as "%XX"; everything
// else, "<", "&", quotes and non-ASCII text included, is plain XML text.
//
// The last line seals the file: the CRC-32 of every byte before it. A reader
// that knows nothing of it skips it as a comment; a file without it (written
// before the seal existed) is read as it is.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/UserDefault.h"

namespace eng {

using StoreEntries = std::map<std::string, UserDefault::Entry>;

// Fills `out` (replacing its content) and answers true, or answers false with
// a one-line `error` naming the line; `out` is then left empty. A sealed file
// whose seal does not match its bytes is refused.
bool parseStore(std::string_view text, StoreEntries& out, std::string& error);
std::string serialiseStore(const StoreEntries& entries);

// From a file that does not parse: every entry line that still reads on its
// own (the first of a repeated key wins). Answers how many were kept.
size_t salvageStore(std::string_view text, StoreEntries& out);

// The canonical text of a number as the file stores it (shortest form that
// reads back to the same value).
std::string storeNumberText(int value);
std::string storeNumberText(float value);
std::string storeNumberText(double value);

}  // namespace eng

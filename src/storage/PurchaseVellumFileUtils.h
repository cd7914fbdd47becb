// The economy's encoded entries: the key becomes "a" + the name's bytes in hex
// (each as a signed byte printed with %x), the value Base64 of its decimal text.
// Every write goes to disk at once.
#pragma once

#include <string>

namespace purchase {

class VellumFileUtils {
public:
    static constexpr size_t kMaxNameBytes = 100;

    // The encoded key of `name`; the empty key for names over 100 bytes.
    // Returned by value so a caller may hold it across other encodings.
    static std::string ecryptKey(const char* name);

    static void saveIntegerDataToSD(const char* name, int value);
    static int getIntegerDataFromSD(const char* name, int defaultValue);
    static void saveStringDataToSD(const char* name, const std::string& value);
    static std::string getStringDataFromSD(const char* name, const std::string& defaultValue);
};

}  // namespace purchase

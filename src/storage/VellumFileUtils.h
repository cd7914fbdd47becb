// Plain progress entries of the key-value store, written to disk at once so a
// won level is never lost to a crash.
#pragma once

#include <string>

class VellumFileUtils {
public:
    static void saveIntegerDataToSD(const char* key, int value);
    static int getIntegerDataFromSD(const char* key, int defaultValue);
    static void saveBoolDataToSD(const char* key, bool value);
    static bool getBoolDataFromSD(const char* key, bool defaultValue);
    static void saveStringDataToSD(const char* key, const std::string& value);
    static std::string getStringDataFromSD(const char* key, const std::string& defaultValue);
};

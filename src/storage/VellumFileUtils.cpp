/*
 * Passes integers, booleans and strings to the engine's UserDefault under the caller's key as
 * given, with no cache in between. Setters store first and flush second, so the flush covers the
 * new value. The class of the same name in namespace purchase encodes its keys, so one name leads
 * to different entries in the two.
 */
#include "storage/VellumFileUtils.h"

#include "engine/UserDefault.h"

using eng::UserDefault;

void VellumFileUtils::saveIntegerDataToSD(const char* key, int value) {
    UserDefault::getInstance()->setIntegerForKey(key, value);
    UserDefault::getInstance()->flush();
}

int VellumFileUtils::getIntegerDataFromSD(const char* key, int defaultValue) {
    return UserDefault::getInstance()->getIntegerForKey(key, defaultValue);
}

void VellumFileUtils::saveBoolDataToSD(const char* key, bool value) {
    UserDefault::getInstance()->setBoolForKey(key, value);
    UserDefault::getInstance()->flush();
}

bool VellumFileUtils::getBoolDataFromSD(const char* key, bool defaultValue) {
    return UserDefault::getInstance()->getBoolForKey(key, defaultValue);
}

void VellumFileUtils::saveStringDataToSD(const char* key, const std::string& value) {
    UserDefault::getInstance()->setStringForKey(key, value);
    UserDefault::getInstance()->flush();
}

std::string VellumFileUtils::getStringDataFromSD(const char* key, const std::string& defaultValue) {
    return UserDefault::getInstance()->getStringForKey(key, defaultValue);
}

// The stored forms of the economy's entries: keys, Base64 values and the
// lenient reading that older or damaged files rely on.
#include <gtest/gtest.h>

#include <functional>

#include "GameTest.h"
#include "engine/UserDefault.h"
#include "storage/BaseData.h"
#include "storage/PurchaseVellumFileUtils.h"
#include "storage/VellumFileUtils.h"

using eng::UserDefault;
using EncodedStore = purchase::VellumFileUtils;
using purchase::BaseData;

namespace {

// Pins down how a named integer is stored: the name becomes a hex key, the number's decimal text
// becomes Base64, and UserDefault holds the pair. The first tests call the key and Base64
// functions on their own. Those on EncodedEntries go through the shared store, at times writing
// raw text beside the encoder to see how a read copes with it. Where a test must prove that a
// value reached the file, it calls reloadStore between the write and the read.
struct KeyCase {
    std::string name;
    std::string key;
};

TEST(EncodedKey, NamesBecomeHexOfSignedBytes) {
    const std::string hundred(100, 'A');
    // The expected key for 100 letters is "a" plus a hundred times "41", 201 characters; one
    // letter more crosses the length limit.
    std::string hundredKey = "a";
    for (int i = 0; i < 100; ++i) hundredKey += "41";
    const KeyCase cases[] = {
        {"SD_GOLD", "a53445f474f4c44"},
        {"", "a"},
        {hundred, hundredKey},
        {std::string(101, 'A'), ""},
        // Bytes of 128 and above print as negative ints: eight digits each.
        {"\xc3\xa9", "affffffc3ffffffa9"},
        {"A\x80", "a41ffffff80"},
    };
    // A failure prints the name's length, since some names are very long or hold bytes that are
    // not readable text.
    for (const auto& c : cases) EXPECT_EQ(EncodedStore::ecryptKey(c.name.c_str()), c.key) << c.name.size();
}

TEST(EncodedKey, HeldKeySurvivesLaterEncodings) {
    const std::string first = EncodedStore::ecryptKey("SD_GOLD");
    EncodedStore::ecryptKey("SOMETHING_ELSE_ENTIRELY");
    EXPECT_EQ(first, "a53445f474f4c44");
}

TEST(Base64, EncodesDecimalTexts) {
    // The last text holds a zero byte, so its length is given explicitly; without the 3 the string
    // would end after its first byte. Its 24 bits ff 00 80 split into 63, 48, 2 and 0, which are
    // "/wCA".
    const std::pair<std::string, std::string> cases[] = {
        {"35", "MzU="}, {"-1", "LTE="}, {"0", "MA=="}, {"123456", "MTIzNDU2"}, {"", ""},
        {std::string("\xff\x00\x80", 3), "/wCA"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(BaseData::saveData(plain.data(), unsigned(plain.size())), encoded) << plain;
        EXPECT_EQ(BaseData::parseData(encoded), plain) << encoded;
    }
}

TEST(Base64, DecodingIsLenient) {
    // Each character carries six bits and only whole bytes come out. "Mz" gives twelve bits, so
    // one byte, "3", and four bits dropped; "MzU" gives eighteen, so "35" and two dropped.
    const std::pair<std::string, std::string> cases[] = {
        {"MzU", "35"},            // filler missing
        {"MzU=TUE=", "35"},       // stops at the first "="
        {"Mz!U", "3"},            // stops at a character outside the alphabet
        {"M", ""},                // a lone character carries no byte
        {"MTIzNDU2MA", "1234560"},
    };
    for (const auto& [encoded, plain] : cases) EXPECT_EQ(BaseData::parseData(encoded), plain) << encoded;
}

class EncodedEntries : public GameTest {};

TEST_F(EncodedEntries, RoundTripAndDefaults) {
    EncodedStore::saveIntegerDataToSD("SD_GOLD", 35);
    // Reading the raw entry shows both halves of the encoding, which a round trip alone would not.
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("a53445f474f4c44"), "MzU=");
    EXPECT_EQ(EncodedStore::getIntegerDataFromSD("SD_GOLD", 7), 35);
    EXPECT_EQ(EncodedStore::getIntegerDataFromSD("NEVER_WRITTEN", -12), -12);
    EXPECT_EQ(EncodedStore::getIntegerDataFromSD("NEVER_WRITTEN", 0), 0);
    // Every write reaches the disk at once.
    reloadStore();
    EXPECT_EQ(EncodedStore::getIntegerDataFromSD("SD_GOLD", 7), 35);
}

TEST_F(EncodedEntries, StoredTextsReadLeniently) {
    // The fallback of 99 is for a missing entry only: text that is present but undecodable or not
    // numeric reads as 0.
    const std::pair<std::string, int> cases[] = {
        {"MzU", 35},         // "35" without its filler
        {"LTE=", -1},
        {"!!!", 0},          // nothing decodes
        {"YWJj", 0},         // "abc" is not a number
        {"IDQy", 42},        // " 42": leading blanks allowed
        {"OTk5OTk5OTk5OTk5", 2147483647},  // absurd digits saturate
    };
    const std::string key = EncodedStore::ecryptKey("SD_TEST");
    for (const auto& [text, value] : cases) {
        // Written directly under the encoded key, because saving an integer would never produce
        // these damaged forms.
        UserDefault::getInstance()->setStringForKey(key, text);
        EXPECT_EQ(EncodedStore::getIntegerDataFromSD("SD_TEST", 99), value) << text;
    }
}

TEST_F(EncodedEntries, ReadingAgainFollowsEveryChangeOfTheStore) {
    const std::string key = EncodedStore::ecryptKey("SD_GOLD");
    UserDefault* store = UserDefault::getInstance();
    // The rows run in order on one store, each starting from what the last one left: 35, 36, 37,
    // then no entry until 40 is written.
    struct Change {
        const char* what;
        std::function<void()> change;
        int fallback;
        int expected;
    };
    const Change changes[] = {
        {"encoded write", [] { EncodedStore::saveIntegerDataToSD("SD_GOLD", 36); }, 7, 36},
        {"plain write of its key", [&] { store->setStringForKey(key, "Mzc="); }, 7, 37},
        {"removal", [&] { store->deleteValueForKey(key); }, 7, 7},
        {"nothing, another fallback", [] {}, 8, 8},
        {"a write of another count", [] { EncodedStore::saveIntegerDataToSD("SD_GOLDX", 1); },
         8, 8},
        {"reload of a written file", [this] {
             EncodedStore::saveIntegerDataToSD("SD_GOLD", 40);
             reloadStore();
         }, 7, 40},
    };
    EncodedStore::saveIntegerDataToSD("SD_GOLD", 35);
    int before = 35;
    for (const Change& c : changes) {
        // Reading before the change as well means that an answer kept from this read, value or
        // fallback, would show up as wrong in the next one.
        EXPECT_EQ(EncodedStore::getIntegerDataFromSD("SD_GOLD", 7), before) << c.what;
        c.change();
        EXPECT_EQ(EncodedStore::getIntegerDataFromSD("SD_GOLD", c.fallback), c.expected) << c.what;
        // Uses fallback 7 like the read at the top of the loop, so the two agree even when the
        // entry is gone.
        before = EncodedStore::getIntegerDataFromSD("SD_GOLD", 7);
    }
}

// One name gives two separate entries, as the encoded store files its value under the hex key.
TEST_F(EncodedEntries, PlainAndEncodedDoNotCollide) {
    VellumFileUtils::saveIntegerDataToSD("SD_GOLD", 5);
    EncodedStore::saveIntegerDataToSD("SD_GOLD", 9);
    EXPECT_EQ(VellumFileUtils::getIntegerDataFromSD("SD_GOLD", 0), 5);
    EXPECT_EQ(EncodedStore::getIntegerDataFromSD("SD_GOLD", 0), 9);
}

TEST_F(EncodedEntries, OverlongNamesShareTheEmptyKey) {
    // Both names pass 100 characters, so they get the same key, and the 3 saved under one is read
    // back through the other.
    EncodedStore::saveIntegerDataToSD(std::string(101, 'x').c_str(), 3);
    EXPECT_EQ(EncodedStore::getIntegerDataFromSD(std::string(150, 'y').c_str(), 0), 3);
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey(""), "Mw==");
}

TEST_F(EncodedEntries, PlainWrapperWritesThrough) {
    VellumFileUtils::saveIntegerDataToSD("SD_CURR_LEVEL_1.0", 12);
    VellumFileUtils::saveBoolDataToSD("SD_FLAG", true);
    reloadStore();
    // The fallbacks 1 and false differ from what was saved, so a write lost in the reload could
    // not pass unnoticed.
    EXPECT_EQ(VellumFileUtils::getIntegerDataFromSD("SD_CURR_LEVEL_1.0", 1), 12);
    EXPECT_TRUE(VellumFileUtils::getBoolDataFromSD("SD_FLAG", false));
    EXPECT_EQ(VellumFileUtils::getIntegerDataFromSD("SD_LEVEL_SCORE_1_4", 0), 0);
}

}  // namespace

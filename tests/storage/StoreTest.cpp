/*
 * Lets tests drop the live store, load it again, and read, plant or list its files, all through
 * the folder SetUp keeps in m_dir.
 */
#include "StoreTest.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

void StoreTest::SetUp() {
    EngineTest::SetUp();
    m_dir = eng::UserDefault::getDataDirectory();
    std::filesystem::create_directories(m_dir);
}

eng::UserDefault* StoreTest::reopen() {
    // The folder is set again before store() asks for the instance, so the reload reads from
    // m_dir.
    eng::UserDefault::reset();
    eng::UserDefault::setDataDirectory(m_dir.string());
    return store();
}

std::string StoreTest::readFile(const std::string& path) const {
    // A file that can't be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void StoreTest::writeFile(const std::string& path, const std::string& text) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<std::string> StoreTest::folderListing() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(m_dir)) names.push_back(e.path().filename().string());
    // directory_iterator promises no order.
    std::sort(names.begin(), names.end());
    return names;
}

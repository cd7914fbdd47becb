// The engine fixture with helpers for looking at the store's folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/UserDefault.h"

class StoreTest : public EngineTest {
protected:
    void SetUp() override;

    eng::UserDefault* store() { return eng::UserDefault::getInstance(); }
    // Forgets the in-memory store and loads the file again, as a new run would.
    eng::UserDefault* reopen();
    std::string filePath() const { return eng::UserDefault::getFilePath(); }
    std::string readFile(const std::string& path) const;
    void writeFile(const std::string& path, const std::string& text) const;
    // Every file in the store's folder, sorted.
    std::vector<std::string> folderListing() const;

    std::filesystem::path m_dir;  // the store's folder
};

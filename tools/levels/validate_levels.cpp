// validate-levels [Resources folder]: checks every shipped level and prints
// one line per fault; exits 1 when there is any.
#include <cstdio>
#include <string>

#include "LevelValidator.h"
#include "engine/FileUtils.h"

int main(int argc, char** argv) {
    std::string root = argc > 1 ? argv[1] : "Resources";
    if (!root.empty() && root.back() != '/') root += '/';
    auto& fu = eng::FileUtils::getInstance();
    fu.setSearchPaths({root});
    fu.setSearchResolutionsOrder({"data", "map"});
    const auto faults = levelcheck::checkAll();
    for (const auto& f : faults) std::printf("%s\n", f.c_str());
    if (faults.empty()) std::printf("%d levels OK\n", levelcheck::kLevelCount);
    return faults.empty() ? 0 : 1;
}

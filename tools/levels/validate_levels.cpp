// validate-levels [--resources DIR | DIR]: checks every shipped level (the
// Resources folder by default) and prints one line per fault, naming the file
// and the level; exits 1 when there is any, 2 on a bad command line.
#include <cstdio>
#include <cstring>
#include <string>

#include "LevelValidator.h"
#include "engine/FileUtils.h"

int main(int argc, char** argv) {
    std::string root = "Resources";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--resources") == 0 && i + 1 < argc) {
            root = argv[++i];
        } else if (argv[i][0] != '-') {
            root = argv[i];
        } else {
            std::fprintf(stderr, "usage: %s [--resources DIR | DIR]\n", argv[0]);
            return 2;
        }
    }
    if (!root.empty() && root.back() != '/') root += '/';
    auto& fu = eng::FileUtils::getInstance();
    fu.setSearchPaths({root});
    fu.setSearchResolutionsOrder({"data", "map"});
    const auto faults = levelcheck::checkAll();
    for (const auto& f : faults) std::printf("%s\n", f.c_str());
    if (faults.empty()) std::printf("%d levels OK\n", levelcheck::kLevelCount);
    return faults.empty() ? 0 : 1;
}

// Placeholder entry point until the desktop shell lands.
#include <cstdio>

#include "storage/GameInfo.h"

int main() {
    std::printf("%s %s\n", kGameTitle, versionString());
    return 0;
}

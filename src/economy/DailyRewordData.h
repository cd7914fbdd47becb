// One day of the daily-reward cycle as the economy file describes it.
#pragma once

#include <string>

namespace purchase {

struct DailyRewordData {
    std::string type;  // "coins" or "props"
    std::string kind;  // the coin kind or the prop name
    int count = 0;
};

}  // namespace purchase

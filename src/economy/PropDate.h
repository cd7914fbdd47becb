// One prop of the economy file's "AllProps": what it costs, how many a
// purchase adds and what buying it does.
#pragma once

#include <string>

namespace purchase {

struct PropDate {
    std::string name;
    int initCount = 0;
    int purchaseCount = 0;
    std::string purchaseWay;  // the coin kind that pays
    double price = 0.0;       // purchases charge the whole part
    bool realTime = false;    // pay only: never kept in stock
    bool isPurchaseLives = false;
    bool isPurchaseUnlimitedLives = false;
    bool isPurchaseMaxLivesSpace = false;
};

}  // namespace purchase

// Fixture for the shop, the get-lives screen and the inventory: the screens'
// fixture with the shipped economy and the shipped pictures of the dialogs.
#pragma once

#include "ScreenTest.h"

namespace eng {
class Label;
}

class DialogTest : public ScreenTest {
protected:
    void SetUp() override;

    // The shipped economy, with these lives and coins.
    void startShippedEconomy(int lives, int coins);
    static int coins();
    static int lives();
    static int stock(const char* name);
    // Sets a stock count in the store.
    static void setStock(const char* name, int count);
    // A plain scene running, to open a dialog over.
    eng::Scene* runPlainScene();
    static bool isShown(const eng::Node* node);
};

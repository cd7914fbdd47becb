// The shop dialog: coins buy boosters. Until it is built, create answers
// nothing and the callers open nothing.
#pragma once

#include "engine/Scene.h"

class ShopAndGift : public eng::Layer {
public:
    // The dialog opened on `page` (3: the boosters), to be added over the scene.
    static ShopAndGift* create(int page);
    // The open dialog.
    static ShopAndGift* GetshopDelegate;
    // Which of the dialog's pages show their buttons.
    void setShopBtnshow(bool first, bool second, bool third);
};

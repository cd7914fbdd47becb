#include "dialogs/ShopAndGift.h"

#include "engine/Log.h"

ShopAndGift* ShopAndGift::GetshopDelegate = nullptr;

ShopAndGift* ShopAndGift::create(int page) {
    eng::log("shop: dialog on page %d not built yet", page);
    return nullptr;
}

void ShopAndGift::setShopBtnshow(bool /*first*/, bool /*second*/, bool /*third*/) {}

// The out-of-moves offer: its panel does the work.
#include "level/BuyStepPanel.h"
#include "level/TopGame.h"

void TopGame::showBuyStep() { BuyStepPanel::open(this); }

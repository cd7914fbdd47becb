// The level's side of the board's seam: the heads-up display (TopGame), the
// game scene and the shop behind the calls the board makes.
#pragma once

// Installs it for every board built from now on (launch, tests, tools).
void installLevelBoardHud();

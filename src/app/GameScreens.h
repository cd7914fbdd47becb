// Installs the screens above the level folder (main menu, world map,
// get-lives screen, shop) into the scene flow, and the level's display and
// scene behind the board's seam. Called once at launch, and by the test
// fixtures and the playtest runner that start without a launch.
#pragma once

void installGameScreens();

// Installs the screens above the level folder (main menu, world map,
// get-lives screen, shop) into the scene flow. Called once at launch, and by
// the test fixtures and the playtest runner that start without a launch.
#pragma once

void installGameScreens();

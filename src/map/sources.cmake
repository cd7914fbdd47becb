list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/LevelsScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MapRewards.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MapTopBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CastleMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MapHud.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RewardStats.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DailyRewardLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpinDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelsSceneUnlock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MapDecorations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MapLayout.cpp
)

list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AppDelegate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameScreens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoadingScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainScene.cpp
)

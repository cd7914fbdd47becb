list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/GameRandom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BoardSound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KernelGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CandyBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObstacleBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RugBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EffBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KernelGameSwap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BoardEffects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BoardHud.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KernelGameEffects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KernelGameObstacles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObstacleBoxReactions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KernelGameBonus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KernelGameRefill.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KernelGameSettle.cpp
)

list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Level.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TopGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TopGameBuyStep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameSceneTools.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameSceneTips.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyboardPlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OverScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OpenLevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PanelParts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneFlow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelBoardHud.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TipScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BuyStepPanel.cpp
)

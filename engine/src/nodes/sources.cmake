list(APPEND ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HeadlessRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayerColor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VisibleRect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressTimer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TMXTiledMap.cpp
)

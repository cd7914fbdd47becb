list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/GameInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VellumFileUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PurchaseVellumFileUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameClock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PropSystemZOP.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MessageControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Progress.cpp
)

list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ConfigSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Date.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LifeSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VirtualCoinSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PropSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DailyRewordSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpinWheel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/purchaseAPI.cpp
)

list(APPEND ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SkeletonAnimation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkeletonData.cpp
)

list(APPEND ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AudioEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HeadlessAudioBackend.cpp
)

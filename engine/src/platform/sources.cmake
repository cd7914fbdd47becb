list(APPEND ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopOptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopShell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GamepadInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyMapping.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OptionParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Letterbox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlMixerAudioBackend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlBlend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlPixels16.cpp
  ${CMAKE_CURRENT_LIST_DIR}/View.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopWindow.cpp
)

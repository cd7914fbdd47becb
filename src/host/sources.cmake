list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MyJniHelper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HostBackend.cpp
)
# The Java backend needs only jni.h: the virtual machine arrives through
# JNI_OnLoad when a Java host loads the game's shared library.
if(OSR_HAVE_JNI)
  list(APPEND GAME_SOURCES ${CMAKE_CURRENT_LIST_DIR}/JavaHost.cpp)
else()
  list(APPEND GAME_SOURCES ${CMAKE_CURRENT_LIST_DIR}/NoJavaHost.cpp)
endif()

add_library(game_test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/GameTest.cpp ${CMAKE_CURRENT_LIST_DIR}/BoardTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneTest.cpp ${CMAKE_CURRENT_LIST_DIR}/FrontTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneQueries.cpp)
target_include_directories(game_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(game_test_support PUBLIC test_support game)
target_compile_definitions(game_test_support PRIVATE OSR_FIXTURES_DIR="${CMAKE_CURRENT_LIST_DIR}/../fixtures"
  OSR_RESOURCES_DIR="${CMAKE_CURRENT_LIST_DIR}/../../Resources")

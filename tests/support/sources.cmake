# The shared test fixture, linked into every test executable.
add_library(test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/EngineTest.cpp ${CMAKE_CURRENT_LIST_DIR}/FullRedrawCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageBytes.cpp)
target_include_directories(test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_options(test_support PRIVATE ${OSR_WARNINGS})
target_link_libraries(test_support PUBLIC engine GTest::gtest)
target_compile_definitions(test_support PRIVATE OSR_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")

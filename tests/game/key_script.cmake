# The tools' key script reader.
if(KOOLL_TARGET STREQUAL native)
  kooll_test(key_script_test game
    ${CMAKE_CURRENT_SOURCE_DIR}/key_script_test.cpp
    ${PROJECT_SOURCE_DIR}/tools/key_script.cpp)
endif()

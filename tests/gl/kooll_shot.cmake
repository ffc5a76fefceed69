# kooll-shot run for real: its PNG files decoded by ImageMagick and looked at.
if(KOOLL_TARGET STREQUAL native AND TARGET kooll-shot)
  kooll_test(kooll_shot_test gl ${CMAKE_CURRENT_SOURCE_DIR}/kooll_shot_test.cpp)
  target_compile_definitions(kooll_shot_test PRIVATE KOOLL_SHOT_PATH="$<TARGET_FILE:kooll-shot>")
  add_dependencies(kooll_shot_test kooll-shot)
endif()

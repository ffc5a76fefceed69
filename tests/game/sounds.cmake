# The five sound images against their recipes and the WAV format.
if(KOOLL_TARGET STREQUAL native)
  kooll_test(sounds_test game ${CMAKE_CURRENT_SOURCE_DIR}/sounds_test.cpp)
  target_link_libraries(sounds_test PRIVATE kooll_assets kooll_sound_gen)
endif()

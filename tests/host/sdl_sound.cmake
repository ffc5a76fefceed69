# The SDL2 sound bank, heard through SDL's disk audio driver.
if(KOOLL_TARGET STREQUAL native)
  kooll_test(sdl_sound_test host ${CMAKE_CURRENT_SOURCE_DIR}/sdl_sound_test.cpp)
  target_link_libraries(sdl_sound_test PRIVATE kooll_sound_sdl kooll_assets)
endif()

# The SDL2 sound bank of the Linux programs (sound_register, sound_play).
if(KOOLL_TARGET STREQUAL native)
  find_package(SDL2 REQUIRED)
  add_library(kooll_sound_sdl STATIC sdl/sdl_sound.cpp)
  target_include_directories(kooll_sound_sdl PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(kooll_sound_sdl PUBLIC SDL2::SDL2 kooll_host_iface)
endif()

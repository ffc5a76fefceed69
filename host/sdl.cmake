# The SDL2 host of the Linux programs: kooll_host_sdl (ticks, pump, keys, pads,
# window, kooll.ini, fatal failures) and each program's host_start.
if(KOOLL_TARGET STREQUAL native)
  find_package(SDL2 REQUIRED)
  add_library(kooll_host_sdl STATIC
    sdl/sdl_config.cpp
    sdl/sdl_fatal.cpp
    sdl/sdl_keys.cpp
    sdl/sdl_pump.cpp
    sdl/sdl_ticks.cpp
    sdl/sdl_window.cpp)
  target_include_directories(kooll_host_sdl PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(kooll_host_sdl PUBLIC SDL2::SDL2 kooll_host_common kooll_host_iface)

  # host_start and the renderer tag of koollwgl (the GL context is gl/'s kooll_sdl_gl).
  add_library(kooll_host_sdl_wgl STATIC sdl/start_gl.cpp)
  target_link_libraries(kooll_host_sdl_wgl PUBLIC kooll_host_sdl kooll_sound_sdl)
endif()

# host_start, host_present, host_shutdown and the renderer tag of koollglide.
if(KOOLL_TARGET STREQUAL native)
  add_library(kooll_host_sdl_glide STATIC sdl/start_glide.cpp)
  target_link_libraries(kooll_host_sdl_glide PUBLIC kooll_host_sdl kooll_sound_sdl)
endif()

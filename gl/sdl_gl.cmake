# The OpenGL context of the Linux koollwgl on its SDL window, with host_present
# and host_shutdown.
if(KOOLL_TARGET STREQUAL native)
  find_package(OpenGL REQUIRED)
  add_library(kooll_sdl_gl STATIC sdl_gl_context.cpp)
  target_link_libraries(kooll_sdl_gl PUBLIC kooll_host_sdl kooll_sound_sdl OpenGL::GL)
endif()

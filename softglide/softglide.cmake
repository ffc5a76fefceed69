# softglide: our Glide 2 library. libglide2x.so natively (off-screen and SDL2
# presenters); glide2x.dll with decorated stdcall exports for 32-bit Windows
# (off-screen and GDI presenters). Nothing for win64.
set(_softglide_sources
  gr_buffer.cpp
  gr_device.cpp
  gr_span.cpp
  gr_span_flat.cpp
  gr_state.cpp
  gr_triangle.cpp
  gu_texture.cpp
  present_none.cpp)

if(KOOLL_TARGET STREQUAL native)
  find_package(SDL2 REQUIRED)
  add_library(glide2x SHARED ${_softglide_sources} clock_posix.cpp present_sdl.cpp)
  target_link_libraries(glide2x PRIVATE SDL2::SDL2)
  # Only the Glide calls leave the library.
  set_target_properties(glide2x PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
elseif(KOOLL_TARGET STREQUAL win32)
  add_library(glide2x SHARED ${_softglide_sources} clock_win32.cpp present_gdi.cpp glide2x.def)
  target_link_libraries(glide2x PRIVATE gdi32 user32 winmm)
  # glide2x.dll beside the programs; its import library libglide2x.dll.a
  # names the decorated imports (_grDrawTriangle@12).
  set_target_properties(glide2x PROPERTIES PREFIX "" IMPORT_PREFIX "lib"
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  # The same float arithmetic as the 64-bit builds: SSE, not the x87 stack.
  target_compile_options(glide2x PRIVATE -msse2 -mfpmath=sse)
endif()

if(TARGET glide2x)
  target_compile_definitions(glide2x PRIVATE SOFTGLIDE_BUILDING)
  target_include_directories(glide2x PUBLIC ${PROJECT_SOURCE_DIR})
  # What Glide programs link: the library itself (through the import library on Windows).
  add_library(glide2x_import ALIAS glide2x)
endif()

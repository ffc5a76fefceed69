# softglide's own tests: pixels drawn on the off-screen device and read back
# (natively, and under Wine against glide2x.dll, where the 32-bit SSE build
# must draw the same pixels), and the SDL2 presenter on SDL's dummy driver.
if(TARGET glide2x)
  kooll_test(softglide_test softglide
    coverage_test.cpp
    device_test.cpp
    shading_test.cpp
    span_fill_test.cpp)
  target_link_libraries(softglide_test PRIVATE glide2x_import)
  if(KOOLL_TARGET STREQUAL win32)
    # Wine finds the DLL beside the program.
    add_custom_command(TARGET softglide_test POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:glide2x> $<TARGET_FILE_DIR:softglide_test>)
  endif()
endif()

if(KOOLL_TARGET STREQUAL native AND TARGET glide2x)
  find_package(SDL2 REQUIRED)
  kooll_test(softglide_sdl_test softglide sdl_present_test.cpp)
  target_link_libraries(softglide_sdl_test PRIVATE glide2x SDL2::SDL2)
endif()

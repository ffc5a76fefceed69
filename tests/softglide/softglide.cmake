# softglide's own tests: pixels drawn on the off-screen device and read back,
# and the SDL2 presenter on SDL's dummy video driver.
if(KOOLL_TARGET STREQUAL native AND TARGET glide2x)
  find_package(SDL2 REQUIRED)
  kooll_test(softglide_test softglide
    coverage_test.cpp
    device_test.cpp
    shading_test.cpp)
  target_link_libraries(softglide_test PRIVATE glide2x)

  kooll_test(softglide_sdl_test softglide sdl_present_test.cpp)
  target_link_libraries(softglide_sdl_test PRIVATE glide2x SDL2::SDL2)
endif()

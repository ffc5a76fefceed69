# The SDL host's pump, keys, pads and ticks on real SDL events (dummy video).
if(KOOLL_TARGET STREQUAL native)
  kooll_test(sdl_pump_test host sdl_pump_test.cpp)
  kooll_link(sdl_pump_test kooll_host_sdl kooll_host_common)
endif()

# The Windows host under Wine: real windows, real messages, real profile reads.
if(KOOLL_TARGET STREQUAL win64)
  kooll_test(win32_window_test host win32_window_test.cpp)
  target_link_libraries(win32_window_test PRIVATE kooll_host_win32)

  kooll_test(win32_config_test host win32_config_test.cpp)
  target_link_libraries(win32_config_test PRIVATE kooll_host_win32)
endif()

# The Glide back-end: the render-list flush over a Glide 2 library on every
# target that has one, and on 32-bit Windows the program koollglide.exe.
if(TARGET glide2x)
  add_library(kooll_glide STATIC glide_flush.cpp glide_backend.cpp glide_fail.cpp glide_device.cpp)
  target_include_directories(kooll_glide PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(kooll_glide PUBLIC kooll_host_iface glide2x_import)
  # The same float arithmetic as the 64-bit builds: SSE, not the x87 stack.
  if(KOOLL_TARGET STREQUAL win32)
    target_compile_options(kooll_glide PRIVATE -msse2 -mfpmath=sse)
  endif()
endif()

if(KOOLL_TARGET STREQUAL win32 AND TARGET kooll_glide AND TARGET kooll_host_win32
   AND TARGET kooll_game)
  # host_start, host_present and host_shutdown of the Windows Glide program.
  add_library(kooll_glide_win32 STATIC glide_device_win32.cpp)
  target_link_libraries(kooll_glide_win32 PUBLIC kooll_host_win32 kooll_glide)

  add_executable(koollglide ${PROJECT_SOURCE_DIR}/host/win32/win32_main.cpp)
  # A GUI program beside glide2x.dll, which it binds by name when it is loaded.
  set_target_properties(koollglide PROPERTIES WIN32_EXECUTABLE ON
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  kooll_link(koollglide kooll_game kooll_draw kooll_assets kooll_state kooll_glide_win32
             kooll_glide kooll_host_win32 kooll_host_common)
  target_link_libraries(koollglide PRIVATE glide2x_import user32 kernel32 winmm)
  # glide2x.dll beside the program, wherever the library itself is built.
  add_custom_command(TARGET koollglide POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:glide2x> $<TARGET_FILE_DIR:koollglide>)
endif()

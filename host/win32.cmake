# The Windows host shared by koollwgl.exe and koollglide.exe, and the OpenGL
# program's own start. Each program adds win32/win32_main.cpp as its entry.
if(KOOLL_TARGET STREQUAL win32 OR KOOLL_TARGET STREQUAL win64)
  add_library(kooll_host_win32 STATIC
    win32/win32_config.cpp
    win32/win32_pump.cpp
    win32/win32_sound.cpp
    win32/win32_state.cpp
    win32/win32_texts.cpp
    win32/win32_ticks.cpp
    win32/win32_window.cpp)
  target_link_libraries(kooll_host_win32 PUBLIC kooll_host_common user32 kernel32 winmm)
endif()

if(KOOLL_TARGET STREQUAL win64)
  # host_start and the renderer tag of koollwgl.exe; the WGL attach is in gl/.
  add_library(kooll_host_wgl STATIC win32/start_wgl.cpp)
  target_link_libraries(kooll_host_wgl PUBLIC kooll_host_win32)
endif()

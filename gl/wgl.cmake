# koollwgl.exe: the game drawn through OpenGL 1.1 on a WGL context.
if(KOOLL_TARGET STREQUAL win64)
  add_library(kooll_wgl STATIC wgl_context.cpp)
  target_link_libraries(kooll_wgl PUBLIC kooll_host_win32 opengl32 gdi32)

  if(TARGET kooll_game AND TARGET kooll_draw AND TARGET kooll_assets AND TARGET kooll_gl)
    add_executable(koollwgl ${PROJECT_SOURCE_DIR}/host/win32/win32_main.cpp)
    # A GUI program: no console window of its own.
    set_target_properties(koollwgl PROPERTIES WIN32_EXECUTABLE ON
                          RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    kooll_link(koollwgl kooll_game kooll_draw kooll_assets kooll_state kooll_host_wgl kooll_wgl kooll_gl
               kooll_host_win32 kooll_host_common)
    target_link_libraries(koollwgl PRIVATE opengl32 gdi32 user32 kernel32 winmm)
  endif()
endif()

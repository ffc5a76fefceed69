# kooll-shot: frames of a scripted session drawn by a real back-end on an
# off-screen device, written as PNG files. Each renderer is one source file
# listed in shot_renderers.cpp; the OpenGL one needs Mesa's OSMesa.
# kooll_png comes from png.cmake of this folder, read after this file.
if(KOOLL_TARGET STREQUAL native AND TARGET kooll_offscreen_gl AND TARGET kooll_game
   AND TARGET kooll_host_headless)
  add_executable(kooll-shot kooll_shot.cpp shot_renderers.cpp shot_gl.cpp key_script.cpp)
  target_include_directories(kooll-shot PRIVATE ${PROJECT_SOURCE_DIR})
  kooll_link(kooll-shot kooll_game kooll_draw kooll_state kooll_assets kooll_host_headless kooll_gl)
  target_link_libraries(kooll-shot PRIVATE kooll_offscreen_gl kooll_png)
endif()

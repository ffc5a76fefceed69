# The OpenGL flush against Mesa's off-screen OpenGL. Linked with --wrap=free so
# the tests see every block our code releases.
if(KOOLL_TARGET STREQUAL native AND TARGET kooll_offscreen_gl)
  kooll_test(gl_flush_test gl ${CMAKE_CURRENT_SOURCE_DIR}/gl_flush_test.cpp)
  kooll_link(gl_flush_test kooll_gl kooll_draw kooll_state kooll_assets kooll_game)
  target_link_libraries(gl_flush_test PRIVATE kooll_offscreen_gl)
  target_link_options(gl_flush_test PRIVATE -Wl,--wrap=free)
endif()

# gl-flush-bench: the OpenGL flush on Mesa's off-screen context for a title and
# an in-run frame of the real game, with a bare clear-and-read as the floor.
# Linked with --wrap=malloc to count the heap blocks of each flush.
if(TARGET kooll_offscreen_gl AND TARGET kooll_game AND TARGET kooll_host_headless)
  find_package(benchmark REQUIRED)
  add_executable(gl-flush-bench gl_flush_bench.cpp)
  target_include_directories(gl-flush-bench PRIVATE ${PROJECT_SOURCE_DIR})
  kooll_link(gl-flush-bench kooll_game kooll_draw kooll_state kooll_assets kooll_host_headless kooll_gl)
  target_link_libraries(gl-flush-bench PRIVATE kooll_offscreen_gl benchmark::benchmark benchmark::benchmark_main)
  target_link_options(gl-flush-bench PRIVATE -Wl,--wrap=malloc)
endif()

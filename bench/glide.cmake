# glide-bench: softglide drawing the game's title and in-run frames through the
# Glide flush, beside Mesa's llvmpipe (one thread) drawing the same frames
# through the OpenGL flush, with each device's bare clear as the floor.
if(TARGET kooll_glide AND TARGET kooll_gl AND TARGET kooll_offscreen_gl AND TARGET kooll_game
   AND TARGET kooll_host_headless)
  find_package(benchmark REQUIRED)
  add_executable(glide-bench glide_bench.cpp)
  target_include_directories(glide-bench PRIVATE ${PROJECT_SOURCE_DIR})
  kooll_link(glide-bench kooll_game kooll_draw kooll_state kooll_assets kooll_host_headless)
  target_link_libraries(glide-bench PRIVATE kooll_gl kooll_glide kooll_offscreen_gl benchmark::benchmark)
endif()

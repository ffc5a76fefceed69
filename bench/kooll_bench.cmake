# kooll-bench: the benchmark suite in one program (composition, texts, the
# OpenGL flush on OSMesa, the Glide flush on softglide, kooll-sim), run by
# `make bench` through scripts/bench. Linked with --wrap for malloc, calloc and
# realloc so that it counts the heap blocks of our own code.
if(TARGET kooll_offscreen_gl AND TARGET kooll_gl AND TARGET kooll_glide AND TARGET kooll_game
   AND TARGET kooll_host_headless AND TARGET kooll-sim)
  find_package(benchmark REQUIRED)
  add_executable(kooll-bench
    bench_main.cpp
    bench_frames.cpp
    heap_count.cpp
    compose_bench.cpp
    gl_flush_bench.cpp
    glide_flush_bench.cpp
    sim_bench.cpp
    ${PROJECT_SOURCE_DIR}/tools/kooll_sim_autopilot.cpp)
  target_include_directories(kooll-bench PRIVATE ${PROJECT_SOURCE_DIR})
  kooll_link(kooll-bench kooll_game kooll_draw kooll_state kooll_assets kooll_host_headless
             kooll_gl kooll_glide)
  target_link_libraries(kooll-bench PRIVATE kooll_offscreen_gl benchmark::benchmark)
  target_link_options(kooll-bench PRIVATE -Wl,--wrap=malloc -Wl,--wrap=calloc -Wl,--wrap=realloc)
  target_compile_definitions(kooll-bench PRIVATE KOOLL_SIM_PATH="$<TARGET_FILE:kooll-sim>")
  add_dependencies(kooll-bench kooll-sim)

  # A smoke run per area under CTest: each benchmark once, briefly, so that the
  # suite is known to run and its heap-block counts to hold. No time is judged.
  if(KOOLL_TESTS)
    foreach(_area game gl glide)
      if(_area STREQUAL game)
        set(_filter "^(compose|compose_floor|render_list_text|font_render_rgba|kooll_sim_course)")
      else()
        set(_filter "^${_area}_")
      endif()
      add_test(NAME ${_area}.bench_smoke
               COMMAND kooll-bench --benchmark_min_time=0.001 "--benchmark_filter=${_filter}")
      set_tests_properties(${_area}.bench_smoke PROPERTIES LABELS ${_area})
    endforeach()
  endif()
endif()

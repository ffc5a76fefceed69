# compose-bench: one composed frame (rules, scene, render list) over a back-end
# that only empties the list, and the heap blocks of a steady in-run frame.
if(KOOLL_TARGET STREQUAL native)
  find_package(benchmark REQUIRED)
  add_executable(compose-bench compose_bench.cpp ${PROJECT_SOURCE_DIR}/tools/kooll_sim_autopilot.cpp)
  target_include_directories(compose-bench PRIVATE ${PROJECT_SOURCE_DIR})
  kooll_link(compose-bench kooll_game kooll_draw kooll_state kooll_assets kooll_host_headless)
  target_link_libraries(compose-bench PRIVATE benchmark::benchmark)
endif()

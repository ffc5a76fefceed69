# Long runs on the headless host: across the tick counter's sign change and
# wrap, and ten simulated hours with steady render-list capacities and heap.
if(KOOLL_TARGET STREQUAL native)
  kooll_test(long_run_test game
    ${CMAKE_CURRENT_SOURCE_DIR}/long_run_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/session.cpp
    ${PROJECT_SOURCE_DIR}/tools/kooll_sim_autopilot.cpp)
  kooll_link(long_run_test kooll_game kooll_draw kooll_state kooll_assets kooll_host_headless kooll_backend_record)
endif()

# kooll-sim: whole runs of the game on the headless host with the recording
# back-end kept empty; one result line per run.
if(KOOLL_TARGET STREQUAL native)
  add_executable(kooll-sim kooll_sim.cpp kooll_sim_autopilot.cpp key_script.cpp)
  target_include_directories(kooll-sim PRIVATE ${PROJECT_SOURCE_DIR})
  kooll_link(kooll-sim kooll_game kooll_draw kooll_state kooll_assets kooll_host_headless kooll_backend_record)
endif()

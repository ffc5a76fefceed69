# The game's rules, course and scene, and whole sessions of game_main on the
# headless host with the recording back-end.
if(KOOLL_TARGET STREQUAL native)
  kooll_test(game_test game
    ${CMAKE_CURRENT_SOURCE_DIR}/session.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/rules_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/course_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/scene_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/session_test.cpp
    ${PROJECT_SOURCE_DIR}/tools/kooll_sim_autopilot.cpp)
  kooll_link(game_test kooll_game kooll_draw kooll_state kooll_assets kooll_host_headless kooll_backend_record)
endif()

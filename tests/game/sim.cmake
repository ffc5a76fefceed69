# The real kooll-sim: the autopilot completes the course at steady frame rates,
# a player who never steers loses on the holes, and a bad option is refused.
if(KOOLL_TARGET STREQUAL native)
  foreach(fps 60 100 144 200)
    add_test(NAME game.sim_autopilot_${fps}fps
             COMMAND ${CMAKE_COMMAND} -DSIM=$<TARGET_FILE:kooll-sim> -DFPS=${fps} -DMODE=course
                     -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/sim_check.cmake)
    set_tests_properties(game.sim_autopilot_${fps}fps PROPERTIES LABELS game)
  endforeach()
  add_test(NAME game.sim_no_steering
           COMMAND ${CMAKE_COMMAND} -DSIM=$<TARGET_FILE:kooll-sim> -DFPS=100 -DMODE=crash
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/sim_check.cmake)
  add_test(NAME game.sim_bad_option
           COMMAND ${CMAKE_COMMAND} -DSIM=$<TARGET_FILE:kooll-sim> -DFPS=60 -DMODE=usage
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/sim_check.cmake)
  set_tests_properties(game.sim_no_steering game.sim_bad_option PROPERTIES LABELS game)
endif()

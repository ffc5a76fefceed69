# koollwgl.exe end to end under Wine in Xvfb, run natively by CTest
# (tests/e2e/wine_wgl.sh), one test per scenario. All Wine programs of a test
# run share one prefix and so one desktop with one foreground window: the keys
# a test sends reach its own game only while no other test opens windows.
if(KOOLL_TARGET STREQUAL win64 AND TARGET koollwgl)
  foreach(scenario play quit fullscreen no-glx)
    add_test(NAME e2e.wine_wgl.${scenario}
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wine_wgl.sh $<TARGET_FILE:koollwgl> ${scenario})
    set_tests_properties(e2e.wine_wgl.${scenario} PROPERTIES LABELS e2e TIMEOUT 240 RUN_SERIAL TRUE)
  endforeach()
endif()

# What the program binds when it is loaded, read from its import table.
if(KOOLL_TARGET STREQUAL win64 AND TARGET koollwgl)
  add_test(NAME e2e.koollwgl_imports
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wgl_imports.sh ${CMAKE_OBJDUMP} $<TARGET_FILE:koollwgl>)
  set_tests_properties(e2e.koollwgl_imports PROPERTIES LABELS e2e)
endif()

# koollglide.exe end to end under Wine in Xvfb, run natively by CTest: with our
# glide2x.dll, with a stand-in that finds no board, and with no Glide library.
# Alone: Wine programs sharing a prefix share one foreground window, so keys
# reach this test's game only while no other test opens windows.
if(KOOLL_TARGET STREQUAL win32 AND TARGET koollglide AND TARGET no_board_glide2x)
  add_test(NAME e2e.wine_glide
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wine_glide.sh $<TARGET_FILE:koollglide>
            $<TARGET_FILE:glide2x> $<TARGET_FILE:no_board_glide2x>)
  set_tests_properties(e2e.wine_glide PROPERTIES LABELS e2e TIMEOUT 300 RUN_SERIAL TRUE)
endif()

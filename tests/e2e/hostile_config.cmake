# The hostile-configuration table (tests/e2e/hostile_config.sh) for each
# program this build makes: natively side by side, the .exe files under Wine
# one after another (one prefix, one foreground window).
function(kooll_hostile_config_tests)
  set(script ${PROJECT_SOURCE_DIR}/tests/e2e/hostile_config.sh)
  if(KOOLL_TARGET STREQUAL native)
    foreach(program koollwgl koollglide)
      if(TARGET ${program})
        add_test(NAME e2e.hostile_config.${program}
                 COMMAND bash ${script} $<TARGET_FILE:${program}> native)
        # Four cases at a time, each a game with its own X server.
        set_tests_properties(e2e.hostile_config.${program} PROPERTIES LABELS e2e TIMEOUT 180
                             PROCESSORS 4)
      endif()
    endforeach()
  elseif(KOOLL_TARGET STREQUAL win64 AND TARGET koollwgl)
    add_test(NAME e2e.hostile_config.koollwgl_exe COMMAND bash ${script} $<TARGET_FILE:koollwgl> wine)
    set_tests_properties(e2e.hostile_config.koollwgl_exe PROPERTIES LABELS e2e TIMEOUT 300 RUN_SERIAL TRUE)
  elseif(KOOLL_TARGET STREQUAL win32 AND TARGET koollglide AND TARGET glide2x)
    add_test(NAME e2e.hostile_config.koollglide_exe
             COMMAND bash ${script} $<TARGET_FILE:koollglide> wine $<TARGET_FILE:glide2x>)
    set_tests_properties(e2e.hostile_config.koollglide_exe PROPERTIES LABELS e2e TIMEOUT 300 RUN_SERIAL TRUE)
  endif()
endfunction()
# The programs are defined after this folder is read.
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL kooll_hostile_config_tests)

# End to end for the native programs under Xvfb (tests/e2e/native.sh), and the
# tiny X client that asks a window to close as a window manager would.
if(KOOLL_TARGET STREQUAL native)
  find_package(X11)
  if(X11_FOUND AND X11_Xfixes_FOUND)
    add_executable(x_close_request x_close_request.c)
    target_link_libraries(x_close_request PRIVATE X11::X11)
    # Whether the cursor the X server shows at the pointer has visible pixels.
    add_executable(x_cursor_shown x_cursor_shown.c)
    target_link_libraries(x_cursor_shown PRIVATE X11::X11 X11::Xfixes)
  endif()

  # The samples of an embedded sound, to find in what the audio device played.
  add_executable(sound_samples sound_samples.cpp)
  target_link_libraries(sound_samples PRIVATE kooll_assets)

  # A Glide 2 library with no board to open, for koollglide's failures.
  add_library(glide_no_board SHARED glide_no_board.cpp)
  target_include_directories(glide_no_board PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(glide_no_board PROPERTIES OUTPUT_NAME glide2x
                        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/no_board)

  # Registered once the programs exist (they are defined after every folder).
  function(kooll_native_e2e)
    foreach(program koollwgl koollglide)
      if(TARGET ${program} AND TARGET x_close_request)
        if(program STREQUAL koollwgl)
          set(renderer gl)
          set(scenarios play quit fullscreen failure sound)
        else()
          set(renderer glide)
          set(scenarios play quit fullscreen sound failure)
        endif()
        foreach(scenario IN LISTS scenarios)
          add_test(NAME e2e.${program}.${scenario}
                   COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/native.sh $<TARGET_FILE:${program}>
                           ${renderer} ${scenario} $<TARGET_FILE_DIR:x_close_request>)
          # A game, its X server and llvmpipe keep two cores busy: on a small
          # machine the scenarios then run one at a time.
          set_tests_properties(e2e.${program}.${scenario} PROPERTIES LABELS e2e TIMEOUT 240
                               PROCESSORS 2)
        endforeach()
      endif()
    endforeach()
    if(TARGET koollwgl AND TARGET koollglide)
      add_test(NAME e2e.native.install
               COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/native_install.sh ${CMAKE_BINARY_DIR})
      set_tests_properties(e2e.native.install PROPERTIES LABELS e2e TIMEOUT 120)
    endif()
  endfunction()
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL kooll_native_e2e)
endif()

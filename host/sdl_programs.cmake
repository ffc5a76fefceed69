# The native programs koollwgl and koollglide, put at the top of the build tree
# (scripts/play runs build/native/koollwgl), and what `cmake --install` puts in
# place. They are defined once every folder has been read, so that the
# back-ends and the sound bank of later folders exist.
if(KOOLL_TARGET STREQUAL native)
  function(kooll_sdl_programs)
    include(GNUInstallDirs)
    # Imported targets are seen only where they were found: find them here too.
    find_package(SDL2 REQUIRED)
    find_package(OpenGL REQUIRED)
    set(shared kooll_game kooll_draw kooll_assets kooll_state kooll_host_common kooll_host_sdl
               kooll_sound_sdl)

    if(TARGET kooll_gl AND TARGET kooll_sound_sdl AND TARGET kooll_game)
      add_executable(koollwgl ${PROJECT_SOURCE_DIR}/host/sdl/sdl_main.cpp)
      kooll_link(koollwgl ${shared} kooll_host_sdl_wgl kooll_sdl_gl kooll_gl)
      target_link_libraries(koollwgl PRIVATE SDL2::SDL2 OpenGL::GL)
      set_target_properties(koollwgl PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
      install(TARGETS koollwgl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()

    if(TARGET kooll_glide AND TARGET glide2x AND TARGET kooll_sound_sdl AND TARGET kooll_game)
      add_executable(koollglide ${PROJECT_SOURCE_DIR}/host/sdl/sdl_main.cpp)
      kooll_link(koollglide ${shared} kooll_host_sdl_glide kooll_glide)
      target_link_libraries(koollglide PRIVATE glide2x SDL2::SDL2)
      # libglide2x.so is bound by name at load time and looked for beside the
      # program only, in the build tree as where it is installed, so another
      # Glide 2 library can be dropped in its place.
      set_target_properties(koollglide PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
        BUILD_WITH_INSTALL_RPATH ON
        INSTALL_RPATH "\$ORIGIN")
      add_custom_command(TARGET koollglide POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:glide2x> $<TARGET_FILE_DIR:koollglide>
        VERBATIM)
      install(TARGETS koollglide RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
      install(FILES $<TARGET_FILE:glide2x> DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()

    install(FILES ${PROJECT_SOURCE_DIR}/host/sdl/kooll.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  endfunction()
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL kooll_sdl_programs)
endif()

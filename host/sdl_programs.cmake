# The native programs koollwgl and koollglide, put at the top of the build tree
# (scripts/play runs build/native/koollwgl). They are defined once every folder
# has been read, so that the back-ends and the sound bank of later folders exist.
if(KOOLL_TARGET STREQUAL native)
  function(kooll_sdl_programs)
    # Imported targets are seen only where they were found: find them here too.
    find_package(SDL2 REQUIRED)
    find_package(OpenGL REQUIRED)
    set(shared kooll_game kooll_draw kooll_assets kooll_state kooll_host_common kooll_host_sdl)
    if(TARGET kooll_gl AND TARGET kooll_sound_sdl AND TARGET kooll_game)
      add_executable(koollwgl ${PROJECT_SOURCE_DIR}/host/sdl/sdl_main.cpp)
      kooll_link(koollwgl ${shared} kooll_host_sdl_wgl kooll_sdl_gl kooll_gl kooll_sound_sdl)
      target_link_libraries(koollwgl PRIVATE SDL2::SDL2 OpenGL::GL)
      set_target_properties(koollwgl PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
      install(TARGETS koollwgl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
  endfunction()
  include(GNUInstallDirs)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL kooll_sdl_programs)
endif()

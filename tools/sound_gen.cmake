# sound-gen: the synthesiser of the five sound images, and `sound-data`, which
# writes its output over the committed assets/sounds_data.cpp.
if(KOOLL_TARGET STREQUAL native)
  add_library(kooll_sound_gen STATIC
    ${PROJECT_SOURCE_DIR}/assets/sounds/sound_recipes.cpp
    ${PROJECT_SOURCE_DIR}/assets/sounds/sound_synth.cpp)
  target_include_directories(kooll_sound_gen PUBLIC ${PROJECT_SOURCE_DIR})

  add_executable(sound-gen sound-gen/sound_gen_main.cpp)
  target_link_libraries(sound-gen PRIVATE kooll_sound_gen)

  add_custom_target(sound-data
    COMMAND sound-gen ${PROJECT_SOURCE_DIR}/assets/sounds_data.cpp
    COMMENT "Writing assets/sounds_data.cpp from the sound recipes"
    VERBATIM)
endif()

# libFuzzer targets, built by the fuzz preset (clang, KOOLL_FUZZ=ON) and run by
# scripts/test-fuzz, each from its seed corpus in corpus/<target>/. The
# libraries under test carry the same instrumentation (see the top CMakeLists).
if(KOOLL_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND KOOLL_TARGET STREQUAL native)
  function(kooll_fuzz_target name source)
    add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    kooll_link(${name} ${ARGN})
  endfunction()

  kooll_fuzz_target(fuzz_glyph_pack glyph_pack_fuzz.cpp
                    kooll_game kooll_draw kooll_state kooll_assets)
  kooll_fuzz_target(fuzz_profile_reader profile_reader_fuzz.cpp kooll_host_common)
  kooll_fuzz_target(fuzz_text_placement text_placement_fuzz.cpp
                    kooll_game kooll_draw kooll_state kooll_assets kooll_backend_record)
  kooll_fuzz_target(fuzz_softglide softglide_fuzz.cpp glide2x)
  # Comparison tracing in every pixel loop would cost more inputs than it finds.
  target_compile_options(glide2x PRIVATE -fno-sanitize-coverage=trace-cmp)
  add_custom_target(kooll_fuzz_targets DEPENDS
    fuzz_glyph_pack fuzz_profile_reader fuzz_text_placement fuzz_softglide)
endif()

# Helpers shared by every folder's target list.

# A GoogleTest program registered with CTest under its folder's label, so that
# `ctest -L draw` runs one area. Windows test programs run under Wine through
# the cross-compiling emulator.
function(kooll_test name label)
  add_executable(${name} ${ARGN})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(KOOLL_TARGET STREQUAL native)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main)
    include(GoogleTest)
    gtest_discover_tests(${name} TEST_PREFIX "${label}." PROPERTIES LABELS ${label}
                         DISCOVERY_TIMEOUT 60)
  else()
    target_link_libraries(${name} PRIVATE kooll_gtest)
    add_test(NAME ${label}.${name} COMMAND ${name})
    set_tests_properties(${label}.${name} PROPERTIES LABELS ${label})
  endif()
endfunction()

# The rules' arithmetic the same in every build, so that a run plays the same
# everywhere: IEEE double operations as written, never fused into a
# multiply-add, and on 32-bit x86 in SSE2 registers, not on the x87's 80-bit
# stack, whose extra precision moves column boundaries.
function(kooll_same_arithmetic target)
  target_compile_options(${target} PRIVATE -ffp-contract=off)
  if(KOOLL_TARGET STREQUAL win32)
    target_compile_options(${target} PRIVATE -msse2 -mfpmath=sse)
  endif()
endfunction()

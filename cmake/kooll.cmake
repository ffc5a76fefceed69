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

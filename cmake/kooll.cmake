# Helpers shared by every folder's target list.

# Links the shared code, a host and a back-end into one target. The shared code
# calls the host and the back-end, and draw/ calls back into the back-end, so
# the static libraries are scanned as one group.
function(kooll_link target)
  target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${ARGN}>")
endfunction()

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

# Each folder's target list is split into one .cmake file per topic, so that a
# folder can grow without one long file; they are read in name order.
macro(kooll_include_parts)
  file(GLOB _kooll_parts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT _kooll_parts)
  foreach(_part IN LISTS _kooll_parts)
    include(${_part})
  endforeach()
endmacro()

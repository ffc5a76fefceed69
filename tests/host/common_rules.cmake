# The shared host rules, natively: flags, read order, log lines, keys, ticks.
if(KOOLL_TARGET STREQUAL native)
  kooll_test(host_common_rules_test host common_rules_test.cpp)
  target_link_libraries(host_common_rules_test PRIVATE kooll_host_common)
endif()

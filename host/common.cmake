# The host rules that every host shares; platform-free, built on every target.
add_library(kooll_host_common STATIC
  common/host_config.cpp
  common/host_keys.cpp
  common/host_log.cpp)
target_include_directories(kooll_host_common PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(kooll_host_common PUBLIC kooll_host_iface)

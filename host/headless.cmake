# The headless host (scripted clock and keys, recorded sounds and presents) and,
# separately, the recording back-end, for tests and tools on any target.
add_library(kooll_host_headless STATIC
  headless/headless_host.cpp
  headless/headless_sound.cpp)
target_include_directories(kooll_host_headless PUBLIC ${PROJECT_SOURCE_DIR})

add_library(kooll_backend_record STATIC headless/record_backend.cpp)
target_include_directories(kooll_backend_record PUBLIC ${PROJECT_SOURCE_DIR})

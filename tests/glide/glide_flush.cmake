# The Glide flush natively: on softglide's off-screen device, and on a stand-in
# Glide with no texture memory for the failure exit.
if(KOOLL_TARGET STREQUAL native AND TARGET kooll_glide)
  kooll_test(glide_flush_test glide glide_flush_test.cpp)
  target_link_libraries(glide_flush_test PRIVATE kooll_glide)

  kooll_test(glide_no_memory_test glide glide_no_memory_test.cpp no_board_glide.cpp
             ${PROJECT_SOURCE_DIR}/glide/glide_flush.cpp ${PROJECT_SOURCE_DIR}/glide/glide_backend.cpp
             ${PROJECT_SOURCE_DIR}/glide/glide_fail.cpp)
  target_link_libraries(glide_no_memory_test PRIVATE kooll_host_iface)
endif()

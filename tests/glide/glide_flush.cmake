# The Glide flush on softglide's off-screen device (natively, and under Wine
# against glide2x.dll, where the 32-bit build must draw the same pixels), and on
# a stand-in Glide with no texture memory for the failure exit.
if(TARGET kooll_glide)
  kooll_test(glide_flush_test glide glide_flush_test.cpp)
  target_link_libraries(glide_flush_test PRIVATE kooll_glide)
  if(KOOLL_TARGET STREQUAL win32)
    # Wine finds the DLL beside the program.
    add_custom_command(TARGET glide_flush_test POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:glide2x> $<TARGET_FILE_DIR:glide_flush_test>)
  endif()

endif()

# The stand-in is linked into the test natively; on Windows the test binds it
# as glide2x.dll from its own folder.
if(KOOLL_TARGET STREQUAL native AND TARGET kooll_glide)
  kooll_test(glide_no_memory_test glide glide_no_memory_test.cpp no_board_glide.cpp
             ${PROJECT_SOURCE_DIR}/glide/glide_flush.cpp ${PROJECT_SOURCE_DIR}/glide/glide_backend.cpp
             ${PROJECT_SOURCE_DIR}/glide/glide_fail.cpp)
  target_link_libraries(glide_no_memory_test PRIVATE kooll_host_iface)
endif()

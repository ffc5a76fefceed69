# Our kooll.ini reader on the shared table of files (the Windows test reads the
# same table through the system's calls), and on what only Linux can hold.
if(KOOLL_TARGET STREQUAL native)
  kooll_test(profile_reader_test host profile_reader_test.cpp)
  kooll_link(profile_reader_test kooll_host_sdl kooll_host_common)
  target_compile_definitions(profile_reader_test PRIVATE
    KOOLL_INI_SAMPLE="${PROJECT_SOURCE_DIR}/assets/kooll.ini.sample")
endif()

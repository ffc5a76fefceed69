# Our reader of kooll.ini for the hosts that have no GetPrivateProfile* calls.
if(KOOLL_TARGET STREQUAL native)
  if(TARGET kooll_host_common)
    target_sources(kooll_host_common PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/common/profile_reader.cpp)
  else()
    add_library(kooll_profile_reader STATIC ${CMAKE_CURRENT_SOURCE_DIR}/common/profile_reader.cpp)
    target_include_directories(kooll_profile_reader PUBLIC ${PROJECT_SOURCE_DIR})
  endif()
endif()

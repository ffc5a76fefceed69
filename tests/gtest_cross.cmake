# GoogleTest for the Windows test programs, built from Debian's sources with the
# cross compiler (the native build uses the system's GTest package).
if(NOT KOOLL_TARGET STREQUAL native)
  set(_kooll_gtest_root /usr/src/googletest/googletest)
  add_library(kooll_gtest STATIC
    ${_kooll_gtest_root}/src/gtest-all.cc
    ${_kooll_gtest_root}/src/gtest_main.cc)
  target_include_directories(kooll_gtest SYSTEM PUBLIC ${_kooll_gtest_root}/include)
  target_include_directories(kooll_gtest PRIVATE ${_kooll_gtest_root})
endif()

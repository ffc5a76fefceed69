# kooll_png: our PNG writer for screenshots and sheets (tools/png_write.h). It
# deflates through zlib, which only the native build has (and needs).
if(KOOLL_TARGET STREQUAL native)
  find_package(ZLIB REQUIRED)
  add_library(kooll_png STATIC png_write.cpp)
  target_include_directories(kooll_png PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(kooll_png PRIVATE ZLIB::ZLIB)
endif()

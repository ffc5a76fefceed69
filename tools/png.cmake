# kooll_png: our PNG writer for screenshots and sheets (tools/png_write.h).
add_library(kooll_png STATIC png_write.cpp)
target_include_directories(kooll_png PUBLIC ${PROJECT_SOURCE_DIR})

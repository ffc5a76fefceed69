# kooll_gl: the OpenGL 1.1 render-list flush, for Linux and Windows alike. It
# links no OpenGL itself: each program or test brings its own (the system's
# OpenGL, opengl32, or OSMesa), so one process never holds two of them.
add_library(kooll_gl STATIC gl_flush.cpp gl_backend.cpp)
target_include_directories(kooll_gl PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(kooll_gl PUBLIC kooll_draw)

# kooll_offscreen_gl: an OSMesa context drawing into memory, for the flush's
# tests, its benchmark and kooll-shot. Mesa's OSMesa carries the OpenGL entry
# points too, so its users link nothing else for OpenGL.
if(KOOLL_TARGET STREQUAL native)
  find_path(KOOLL_OSMESA_INCLUDE_DIR GL/osmesa.h)
  find_library(KOOLL_OSMESA_LIBRARY OSMesa)
  if(KOOLL_OSMESA_INCLUDE_DIR AND KOOLL_OSMESA_LIBRARY)
    add_library(kooll_offscreen_gl STATIC offscreen_gl.cpp)
    target_include_directories(kooll_offscreen_gl PUBLIC ${PROJECT_SOURCE_DIR} ${KOOLL_OSMESA_INCLUDE_DIR})
    target_link_libraries(kooll_offscreen_gl PUBLIC ${KOOLL_OSMESA_LIBRARY})
  else()
    message(STATUS "OSMesa not found: the OpenGL flush tests, benchmark and kooll-shot are skipped")
  endif()
endif()

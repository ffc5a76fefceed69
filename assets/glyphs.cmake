# The built-in glyph pack: assets/glyphs/blocky.txt is wrapped into a raw string
# literal that glyph_pack.cpp parses and packs at compile time (so the cross
# builds pack it too). Editing the art re-runs this at the next build.
set(_kooll_art ${CMAKE_CURRENT_SOURCE_DIR}/glyphs/blocky.txt)
set(_kooll_art_inc ${PROJECT_BINARY_DIR}/assets/glyphs/blocky_art.inc)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_kooll_art})
file(READ ${_kooll_art} _kooll_art_text)
set(_kooll_art_text "R\"ART(${_kooll_art_text})ART\"\n")
set(_kooll_art_old "")
if(EXISTS ${_kooll_art_inc})
  file(READ ${_kooll_art_inc} _kooll_art_old)
endif()
if(NOT _kooll_art_old STREQUAL _kooll_art_text)
  file(WRITE ${_kooll_art_inc} "${_kooll_art_text}")
endif()

target_sources(kooll_assets PRIVATE glyph_pack.cpp)
# Lets glyph_pack.cpp (and the tests that read the art) include the wrapped art.
target_include_directories(kooll_assets PRIVATE ${PROJECT_BINARY_DIR})

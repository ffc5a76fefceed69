# glyph-sheet: a PNG of the built-in font and the logo meshes for people to
# look at; every native build leaves it at <build>/glyph-sheet.png.
if(KOOLL_TARGET STREQUAL native)
  add_executable(glyph-sheet glyph_sheet.cpp sheet_canvas.cpp)
  target_include_directories(glyph-sheet PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(glyph-sheet PRIVATE kooll_draw kooll_png)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/glyph-sheet.png
    COMMAND glyph-sheet ${CMAKE_BINARY_DIR}/glyph-sheet.png
    DEPENDS glyph-sheet
    COMMENT "Drawing glyph-sheet.png")
  add_custom_target(glyph_sheet_png ALL DEPENDS ${CMAKE_BINARY_DIR}/glyph-sheet.png)
endif()

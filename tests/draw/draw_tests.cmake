# The drawing library's tests, each program with the tests' own recording
# back-end. The pure ones also run in the Windows builds (under Wine), so the
# pack packed by the cross compilers and their float code are checked too.
kooll_test(draw_render_list draw render_list_test.cpp recording_backend.cpp)
kooll_test(draw_font draw font_test.cpp recording_backend.cpp)
kooll_test(draw_builtin_pack draw builtin_pack_test.cpp recording_backend.cpp)
kooll_test(draw_shapes draw shapes_test.cpp recording_backend.cpp)
kooll_test(draw_logo_meshes draw logo_meshes_test.cpp)
foreach(t draw_render_list draw_font draw_builtin_pack draw_shapes draw_logo_meshes)
  target_link_libraries(${t} PRIVATE kooll_draw)
endforeach()
# The built-in pack's test reads the wrapped glyph art itself.
target_include_directories(draw_builtin_pack PRIVATE ${PROJECT_BINARY_DIR})

if(KOOLL_TARGET STREQUAL native)
  # The committed meshes must be what their outlines give today.
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_FOUND)
    add_test(NAME draw.logo_meshes_match_outlines
             COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/assets/logo/logo_outlines.py
                     --check ${PROJECT_SOURCE_DIR}/assets/logo_meshes.cpp)
    set_tests_properties(draw.logo_meshes_match_outlines PROPERTIES LABELS draw)
  endif()

  # The PNG writer, decoded by zlib (a test-only dependency).
  find_package(ZLIB REQUIRED)
  kooll_test(draw_png_write draw png_write_test.cpp)
  target_link_libraries(draw_png_write PRIVATE kooll_png ZLIB::ZLIB)
endif()

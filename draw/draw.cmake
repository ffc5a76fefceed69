# The drawing library: render list, glyph pack reader and text rasterizer,
# shape helpers. backend_set_viewport comes from the program's back-end.
add_library(kooll_draw STATIC
  draw_alloc.cpp
  render_list.cpp
  render_list_text.cpp
  render_list_warp.cpp
  glyph_pack.cpp
  font_load.cpp
  font_render.cpp
  color.cpp
  ring_segment.cpp
  mesh.cpp)
target_include_directories(kooll_draw PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(kooll_draw PUBLIC kooll_state kooll_assets)

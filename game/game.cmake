# The game: rules, frame loop, course and scene. It calls the host and the
# back-end only through host/host.h, so any host and back-end can be linked in.
add_library(kooll_game STATIC
  game_main.cpp
  rules.cpp
  course.cpp
  generators.cpp
  scene.cpp
  credits.cpp)
target_include_directories(kooll_game PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(kooll_game PUBLIC kooll_state kooll_draw kooll_assets kooll_host_iface)

# The game's state record on its own, so draw/ can read it without the rules.
add_library(kooll_state STATIC game_state.cpp)
target_include_directories(kooll_state PUBLIC ${PROJECT_SOURCE_DIR})

# The course's 85 rows. They name the hole generators of kooll_game, which in
# turn reads the table, so the two static libraries depend on each other.
target_sources(kooll_assets PRIVATE phase_table.cpp)
target_link_libraries(kooll_assets PUBLIC kooll_game)

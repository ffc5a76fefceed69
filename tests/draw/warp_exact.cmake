# The hit warp's coordinates to the last bit, against the library's sine.
kooll_test(draw_warp_exact draw warp_exact_test.cpp)
target_link_libraries(draw_warp_exact PRIVATE kooll_draw)

# kooll-shot's two renderers draw the same frames alike (ImageMagick compares them).
if(KOOLL_TARGET STREQUAL native AND TARGET kooll-shot AND TARGET kooll_glide)
  add_test(NAME glide.kooll_shot_alike
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/kooll_shot_alike.sh $<TARGET_FILE:kooll-shot>)
  set_tests_properties(glide.kooll_shot_alike PROPERTIES LABELS glide)
endif()

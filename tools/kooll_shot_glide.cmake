# kooll-shot --renderer glide: the Glide flush on softglide's off-screen device.
if(TARGET kooll-shot AND TARGET kooll_glide)
  target_sources(kooll-shot PRIVATE kooll_shot_glide.cpp)
  target_link_libraries(kooll-shot PRIVATE kooll_glide)
endif()

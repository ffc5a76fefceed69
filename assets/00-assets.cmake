# The compiled-in data of both programs; each asset's topic file adds its sources.
add_library(kooll_assets STATIC)
target_include_directories(kooll_assets PUBLIC ${PROJECT_SOURCE_DIR})

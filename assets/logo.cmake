# The title logo's letter meshes, written from their outlines by
# assets/logo/logo_outlines.py (a draw test checks that they still match).
target_sources(kooll_assets PRIVATE logo_meshes.cpp)

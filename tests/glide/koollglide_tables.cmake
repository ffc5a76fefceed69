# koollglide.exe's import table, and a stand-in glide2x.dll for machines with
# no 3dfx board: the same exports, but grSstQueryHardware finds no board and
# texture memory is always full. Both tables are read with objdump natively.
if(KOOLL_TARGET STREQUAL win32 AND TARGET koollglide)
  add_library(no_board_glide2x SHARED no_board_glide.cpp ${PROJECT_SOURCE_DIR}/softglide/glide2x.def)
  target_include_directories(no_board_glide2x PRIVATE ${PROJECT_SOURCE_DIR})
  # Its own folder, so that it can stand beside a copy of the program as glide2x.dll.
  set_target_properties(no_board_glide2x PROPERTIES OUTPUT_NAME glide2x PREFIX ""
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/no-board
                        ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/no-board)

  kooll_test(glide_no_memory_test glide glide_no_memory_test.cpp
             ${PROJECT_SOURCE_DIR}/glide/glide_flush.cpp ${PROJECT_SOURCE_DIR}/glide/glide_backend.cpp
             ${PROJECT_SOURCE_DIR}/glide/glide_fail.cpp)
  target_link_libraries(glide_no_memory_test PRIVATE kooll_host_iface no_board_glide2x)
  target_compile_options(glide_no_memory_test PRIVATE -msse2 -mfpmath=sse)
  set_target_properties(glide_no_memory_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/no-board)

  set(_tables bash ${PROJECT_SOURCE_DIR}/tests/softglide/check_glide_tables.sh ${CMAKE_OBJDUMP})
  # Every Glide call the program makes, and nothing else, under its decorated name.
  add_test(NAME glide.koollglide_glide_imports COMMAND ${_tables} imports $<TARGET_FILE:koollglide>
    _grGlideInit@0 _grSstQueryHardware@4 _grSstSelect@4 _grSstWinOpen@28 _grBufferNumPending@0
    _grBufferSwap@4 _grGlideShutdown@0 _grBufferClear@12 _grAlphaBlendFunction@16
    _grDrawTriangle@12 _grTexCombineFunction@8 _guColorCombineFunction@4 _guAlphaSource@4
    _guTexMemReset@0 _guTexAllocateMemory@60 _guTexDownloadMipMap@12 _guTexSource@4
    _guTexCombineFunction@8)
  add_test(NAME glide.koollglide_dlls
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/koollglide_dlls.sh ${CMAKE_OBJDUMP} $<TARGET_FILE:koollglide>)
  add_test(NAME glide.no_board_exports COMMAND ${_tables} exports $<TARGET_FILE:no_board_glide2x>)
  set_tests_properties(glide.koollglide_glide_imports glide.koollglide_dlls glide.no_board_exports
    PROPERTIES LABELS glide)
endif()

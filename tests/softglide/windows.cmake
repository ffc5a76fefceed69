# glide2x.dll's export table and a Glide program's import table, read with
# objdump on the build machine (the scripts run natively, not under Wine); a
# small program that binds the DLL by those names under Wine; and the GDI
# presenter showing a frame in a real window under Wine.
if(KOOLL_TARGET STREQUAL win32 AND TARGET glide2x)
  add_executable(glide_import_probe import_probe.cpp)
  target_include_directories(glide_import_probe PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(glide_import_probe PRIVATE glide2x_import)
  add_custom_command(TARGET glide_import_probe POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:glide2x> $<TARGET_FILE_DIR:glide_import_probe>)

  add_executable(gdi_present_probe gdi_present_probe.cpp)
  target_include_directories(gdi_present_probe PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(gdi_present_probe PRIVATE glide2x_import gdi32 user32)
  add_custom_command(TARGET gdi_present_probe POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:glide2x> $<TARGET_FILE_DIR:gdi_present_probe>)

  set(_check bash ${CMAKE_CURRENT_SOURCE_DIR}/check_glide_tables.sh ${CMAKE_OBJDUMP})
  add_test(NAME softglide.dll_exports COMMAND ${_check} exports $<TARGET_FILE:glide2x>)
  add_test(NAME softglide.program_imports COMMAND ${_check} imports $<TARGET_FILE:glide_import_probe>
    _grGlideInit@0 _grSstQueryHardware@4 _grSstSelect@4 _grSstWinOpen@28 _grBufferClear@12
    _guColorCombineFunction@4 _grDrawTriangle@12 _grBufferSwap@4 _grLfbReadRegion@28
    _grGlideShutdown@0)
  add_test(NAME softglide.import_probe_runs COMMAND glide_import_probe)
  add_test(NAME softglide.gdi_present COMMAND gdi_present_probe)
  set_tests_properties(softglide.dll_exports softglide.program_imports softglide.import_probe_runs
    softglide.gdi_present PROPERTIES LABELS softglide)
endif()

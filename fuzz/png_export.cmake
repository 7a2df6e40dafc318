vok_fuzz_target(png_export SOURCE ${CMAKE_CURRENT_LIST_DIR}/png_export.cpp LIBS pixels formats ansi)

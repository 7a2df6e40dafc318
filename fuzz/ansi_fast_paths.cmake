vok_fuzz_target(ansi_fast_paths SOURCE ${CMAKE_CURRENT_LIST_DIR}/ansi_fast_paths.cpp LIBS ansi)

vok_fuzz_target(art_lines SOURCE ${CMAKE_CURRENT_LIST_DIR}/art_lines.cpp LIBS play)

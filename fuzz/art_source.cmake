vok_fuzz_target(art_source SOURCE ${CMAKE_CURRENT_LIST_DIR}/art_source.cpp LIBS play)

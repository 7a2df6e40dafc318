vok_fuzz_target(art_format SOURCE ${CMAKE_CURRENT_LIST_DIR}/art_format.cpp LIBS formats)

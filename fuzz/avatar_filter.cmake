vok_fuzz_target(avatar_filter SOURCE ${CMAKE_CURRENT_LIST_DIR}/avatar_filter.cpp LIBS formats)

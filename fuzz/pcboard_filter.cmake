vok_fuzz_target(pcboard_filter SOURCE ${CMAKE_CURRENT_LIST_DIR}/pcboard_filter.cpp LIBS formats)

vok_fuzz_target(text_file_read SOURCE ${CMAKE_CURRENT_LIST_DIR}/text_file_read.cpp LIBS console console_testing)

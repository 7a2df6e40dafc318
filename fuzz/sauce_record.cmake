vok_fuzz_target(sauce_record SOURCE ${CMAKE_CURRENT_LIST_DIR}/sauce_record.cpp LIBS formats)

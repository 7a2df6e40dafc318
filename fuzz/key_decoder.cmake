vok_fuzz_target(key_decoder SOURCE ${CMAKE_CURRENT_LIST_DIR}/key_decoder.cpp LIBS terminal)

vok_fuzz_target(command_line SOURCE ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp LIBS launcher)

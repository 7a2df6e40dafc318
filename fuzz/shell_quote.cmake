vok_fuzz_target(shell_quote SOURCE ${CMAKE_CURRENT_LIST_DIR}/shell_quote.cpp LIBS console)

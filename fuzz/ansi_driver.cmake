vok_fuzz_target(ansi_driver SOURCE ${CMAKE_CURRENT_LIST_DIR}/ansi_driver.cpp LIBS ansi)

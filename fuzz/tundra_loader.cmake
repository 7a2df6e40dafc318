vok_fuzz_target(tundra_loader SOURCE ${CMAKE_CURRENT_LIST_DIR}/tundra_loader.cpp LIBS formats)

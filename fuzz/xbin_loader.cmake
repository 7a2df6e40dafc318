vok_fuzz_target(xbin_loader SOURCE ${CMAKE_CURRENT_LIST_DIR}/xbin_loader.cpp LIBS formats)

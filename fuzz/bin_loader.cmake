vok_fuzz_target(bin_loader SOURCE ${CMAKE_CURRENT_LIST_DIR}/bin_loader.cpp LIBS formats)

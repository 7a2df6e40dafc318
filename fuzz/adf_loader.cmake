vok_fuzz_target(adf_loader SOURCE ${CMAKE_CURRENT_LIST_DIR}/adf_loader.cpp LIBS formats)

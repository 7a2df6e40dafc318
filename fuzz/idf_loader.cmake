vok_fuzz_target(idf_loader SOURCE ${CMAKE_CURRENT_LIST_DIR}/idf_loader.cpp LIBS formats)

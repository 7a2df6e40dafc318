vok_fuzz_target(mask_match SOURCE ${CMAKE_CURRENT_LIST_DIR}/mask_match.cpp LIBS files)

vok_fuzz_target(csi_params SOURCE ${CMAKE_CURRENT_LIST_DIR}/csi_params.cpp LIBS ansi)

vok_fuzz_target(picture_source SOURCE ${CMAKE_CURRENT_LIST_DIR}/picture_source.cpp LIBS picture_source_format)

vok_fuzz_target(archive_reader SOURCE ${CMAKE_CURRENT_LIST_DIR}/archive_reader.cpp LIBS archive charset)

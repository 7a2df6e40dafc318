vok_fuzz_target(art_source SOURCE ${CMAKE_CURRENT_LIST_DIR}/art_source.cpp LIBS play)
# The tests' stream that comes in pieces.
target_include_directories(art_source PRIVATE ${PROJECT_SOURCE_DIR}/tests/vokview/play)

# The dictionary readers on inputs of many openers and no closer: each
# reader's time on twice the input against its time on the input.
add_executable(bench_dictionary_readers ${CMAKE_CURRENT_LIST_DIR}/dictionary_readers.cpp)
target_include_directories(bench_dictionary_readers PRIVATE ${CMAKE_SOURCE_DIR}/tests/dictionaries)
target_link_libraries(bench_dictionary_readers PRIVATE yomitor_userdict yomitor_test_support)

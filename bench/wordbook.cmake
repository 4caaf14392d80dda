# The word book at 20,000 entries: a store with a context against one
# without, and the export against the history listing.
add_executable(wordbook_bench ${CMAKE_CURRENT_LIST_DIR}/wordbook_bench.cpp)
target_link_libraries(wordbook_bench PRIVATE yomitor_history SQLite::SQLite3)

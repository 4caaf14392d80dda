# The search history at 100,000 entries: AddToHistory and "←" against the
# raw SQLite statements they send, and the close-time compaction.
add_executable(history_bench ${CMAKE_CURRENT_LIST_DIR}/history_bench.cpp)
target_link_libraries(history_bench PRIVATE yomitor_history SQLite::SQLite3)

# The word book at 20,000 entries: a store with a context against one
# without, and the export against the history listing.
add_executable(wordbook_bench ${CMAKE_CURRENT_LIST_DIR}/wordbook_bench.cpp)
target_link_libraries(wordbook_bench PRIVATE yomitor_history SQLite::SQLite3)

# The word book and history exports as processes of their own against the
# sqlite3 shell running the same join on the same file: time and peak memory.
find_program(YOMITOR_SQLITE3_SHELL sqlite3)
if(YOMITOR_SQLITE3_SHELL)
  add_executable(wordbook_export_bench ${CMAKE_CURRENT_LIST_DIR}/wordbook_export.cpp)
  target_link_libraries(wordbook_export_bench PRIVATE yomitor_history SQLite::SQLite3)
  target_compile_definitions(wordbook_export_bench PRIVATE
    YOMITOR_CLI="$<TARGET_FILE:yomitor-cli>" SQLITE3_SHELL="${YOMITOR_SQLITE3_SHELL}")
  add_dependencies(wordbook_export_bench yomitor-cli)
endif()

# storage: the dictionary rebuild against the sqlite3 shell's .import.
add_executable(storage_rebuild_bench ${CMAKE_CURRENT_LIST_DIR}/storage_rebuild.cpp)
target_link_libraries(storage_rebuild_bench PRIVATE yomitor_storage)

# Word lookup: LookUpWord on a generated large dictionary against the same
# statements run through SQLite directly.
add_executable(bench_lookup ${CMAKE_CURRENT_LIST_DIR}/lookup_driver.cpp)
target_link_libraries(bench_lookup PRIVATE yomitor_lookup yomitor_storage SQLite::SQLite3)

# The form rows' cost to a lookup: the real dictionaries with and without
# them, built from the installed packages in the same run.
add_executable(bench_lookup_forms ${CMAKE_CURRENT_LIST_DIR}/lookup_forms.cpp)
target_link_libraries(bench_lookup_forms PRIVATE yomitor_lookup yomitor_storage yomitor_dictionaries)

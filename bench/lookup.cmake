# Word lookup: LookUpWord on a generated large dictionary against the same
# statements run through SQLite directly.
if(TARGET yomitor_storage)
  add_executable(bench_lookup ${CMAKE_CURRENT_LIST_DIR}/lookup_driver.cpp)
  target_link_libraries(bench_lookup PRIVATE yomitor_lookup yomitor_storage SQLite::SQLite3)
endif()

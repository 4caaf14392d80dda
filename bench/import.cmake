# Document opening benchmarks: HtmlToText against a plain scan of the same
# rule, and a plain-text open against a bare read of the same file.
add_executable(import_bench ${CMAKE_CURRENT_LIST_DIR}/import_bench.cpp)
target_include_directories(import_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/import)
target_link_libraries(import_bench PRIVATE yomitor_import)

# How documents read: the PDF flow and the EPUB's white space against their
# plain baselines, and the readers' time on openers without a closer.
add_executable(documents_bench ${CMAKE_CURRENT_LIST_DIR}/documents_bench.cpp)
target_include_directories(documents_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/import)
target_link_libraries(documents_bench PRIVATE yomitor_import yomitor_test_support PkgConfig::LIBZIP)

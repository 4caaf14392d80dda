# Opening the added kinds: a 100-page PDF against pdftotext alone, and a
# novel-length EPUB against unzip plus the HTML extraction of its chapters.
add_executable(formats_bench ${CMAKE_CURRENT_LIST_DIR}/formats_bench.cpp)
target_include_directories(formats_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/import)
target_link_libraries(formats_bench PRIVATE yomitor_import yomitor_test_support)

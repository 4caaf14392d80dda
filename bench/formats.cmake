# Opening the added kinds: a 100-page PDF against pdftotext alone, and a
# novel-length EPUB against unzip plus the HTML extraction of its chapters.
add_executable(formats_bench ${CMAKE_CURRENT_LIST_DIR}/formats_bench.cpp)
target_include_directories(formats_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/import)
target_link_libraries(formats_bench PRIVATE yomitor_import yomitor_test_support)
# The PDF reader's layout helper, which the bench names (it runs from its
# own folder, where the reader would not find it beside itself).
add_dependencies(formats_bench yomitor-pdf-layout)
target_compile_definitions(formats_bench PRIVATE
  YOMITOR_PDF_LAYOUT_HELPER="$<TARGET_FILE:yomitor-pdf-layout>")

# The voice edition's windows with a large document: memory after opening it
# and looking words up, the open and the lookup click against Qt alone.
set(CMAKE_AUTOMOC ON)
add_executable(bench_window_memory ${CMAKE_CURRENT_LIST_DIR}/window_memory.cpp
                                   ${CMAKE_CURRENT_LIST_DIR}/WindowBench.h)
target_link_libraries(bench_window_memory PRIVATE yomitor_forms_voice)

add_executable(bench_window_document ${CMAKE_CURRENT_LIST_DIR}/window_document.cpp
                                     ${CMAKE_CURRENT_LIST_DIR}/WindowBench.h)
target_link_libraries(bench_window_document PRIVATE yomitor_forms_voice)

# A lookup click with idioms against the same without, on the shipped
# dictionaries made by yomitor-dictbuild.
add_executable(bench_window_idioms ${CMAKE_CURRENT_LIST_DIR}/window_idioms.cpp
                                   ${CMAKE_CURRENT_LIST_DIR}/WindowBench.h)
target_link_libraries(bench_window_idioms PRIVATE yomitor_forms_voice)
target_compile_definitions(bench_window_idioms PRIVATE
  DICTBUILD_PROGRAM="$<TARGET_FILE:yomitor-dictbuild>")
add_dependencies(bench_window_idioms yomitor-dictbuild)

# Opening documents of 1 to 200 MB against a bare read, each in a process of
# its own.
add_executable(bench_window_document_sizes ${CMAKE_CURRENT_LIST_DIR}/window_document_sizes.cpp
                                           ${CMAKE_CURRENT_LIST_DIR}/WindowBench.h)
target_link_libraries(bench_window_document_sizes PRIVATE yomitor_forms_voice)

# The first screen of a 1 to 1024 MB text against less and a bare
# QPlainTextEdit, and the memory of the whole text read in.
add_executable(bench_window_first_screen ${CMAKE_CURRENT_LIST_DIR}/window_first_screen.cpp
                                         ${CMAKE_CURRENT_LIST_DIR}/WindowBench.h)
target_link_libraries(bench_window_first_screen PRIVATE yomitor_forms_voice util)

# The word book's words marked in the memo: opening a 5 MB text and paging
# through it with the marks against without them.
add_executable(bench_window_word_marks ${CMAKE_CURRENT_LIST_DIR}/window_word_marks.cpp
                                       ${CMAKE_CURRENT_LIST_DIR}/WindowBench.h
                                       ${CMAKE_CURRENT_LIST_DIR}/HistoryBenchSupport.h)
target_link_libraries(bench_window_word_marks PRIVATE yomitor_forms_voice SQLite::SQLite3)

# A lookup click with the sense step against the same click without it, on
# the shipped dictionaries and the shipped tagger model.
add_executable(bench_window_sense ${CMAKE_CURRENT_LIST_DIR}/window_sense.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/WindowBench.h)
target_link_libraries(bench_window_sense PRIVATE yomitor_forms_voice)
target_compile_definitions(bench_window_sense PRIVATE
  DICTBUILD_PROGRAM="$<TARGET_FILE:yomitor-dictbuild>"
  TAGGER_MODEL_FILE="${YOMITOR_TAGGER_MODEL}")
add_dependencies(bench_window_sense yomitor-dictbuild)

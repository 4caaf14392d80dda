# The voice edition's windows with a large document: memory after opening it
# and looking words up, the open and the lookup click against Qt alone.
set(CMAKE_AUTOMOC ON)
add_executable(bench_window_memory ${CMAKE_CURRENT_LIST_DIR}/window_memory.cpp
                                   ${CMAKE_CURRENT_LIST_DIR}/WindowBench.h)
target_link_libraries(bench_window_memory PRIVATE yomitor_forms_voice)

add_executable(bench_window_document ${CMAKE_CURRENT_LIST_DIR}/window_document.cpp
                                     ${CMAKE_CURRENT_LIST_DIR}/WindowBench.h)
target_link_libraries(bench_window_document PRIVATE yomitor_forms_voice)

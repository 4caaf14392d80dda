# Voice reading: what "Start" costs on a large memo against a plain copy of
# the memo's text, and how fast the engine synthesises against real time.
add_executable(voice_bench ${CMAKE_CURRENT_LIST_DIR}/voice_bench.cpp)
target_link_libraries(voice_bench PRIVATE yomitor_voice)

# The shell's benchmarks: click-to-word cost against the document's size,
# and start-up to the first shown window against a bare Qt window, without
# and with the shipped dictionaries.
set(CMAKE_AUTOMOC ON)
add_executable(bench_shell_click ${CMAKE_CURRENT_LIST_DIR}/shell_click.cpp)
target_link_libraries(bench_shell_click PRIVATE yomitor_forms_voice Qt6::Test)

add_executable(bench_shell_window ${CMAKE_CURRENT_LIST_DIR}/shell_window.cpp)
target_link_libraries(bench_shell_window PRIVATE yomitor_forms_voice)

add_executable(bench_shell_startup ${CMAKE_CURRENT_LIST_DIR}/shell_startup.cpp)
target_link_libraries(bench_shell_startup PRIVATE yomitor_storage)
target_compile_definitions(bench_shell_startup PRIVATE
  WINDOW_PROGRAM="$<TARGET_FILE:bench_shell_window>"
  DICTBUILD_PROGRAM="$<TARGET_FILE:yomitor-dictbuild>")
add_dependencies(bench_shell_startup bench_shell_window yomitor-dictbuild)

# The same window program over the plain edition: shows what the speech
# start-up adds to the voice edition's start.
add_executable(bench_shell_window_plain ${CMAKE_CURRENT_LIST_DIR}/shell_window.cpp)
target_link_libraries(bench_shell_window_plain PRIVATE yomitor_forms_plain)

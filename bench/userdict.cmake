# userdict: adding a user's StarDict dictionary end to end against the
# rebuild of the merged sources alone.
add_executable(userdict_bench ${CMAKE_CURRENT_LIST_DIR}/userdict_bench.cpp)
target_include_directories(userdict_bench PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests/dictionaries)
target_link_libraries(userdict_bench PRIVATE yomitor_dictionaries ZLIB::ZLIB)
target_compile_definitions(userdict_bench PRIVATE YOMITOR_CLI_EXE="$<TARGET_FILE:yomitor-cli>"
                           YOMITOR_DICTBUILD_EXE="$<TARGET_FILE:yomitor-dictbuild>")
add_dependencies(userdict_bench yomitor-cli yomitor-dictbuild)

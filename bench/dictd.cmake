# Against sdcv and a dictionary server: yomitor-cli lookup, sdcv on the same
# data converted to StarDict, and dictd (with dict, and with one persistent
# connection), over the same FreeDict data and the same words.
add_executable(bench_dictd ${CMAKE_CURRENT_LIST_DIR}/dictd_compare.cpp)
target_link_libraries(bench_dictd PRIVATE yomitor_dictionaries)
target_compile_definitions(bench_dictd PRIVATE
  CLI_PROGRAM="$<TARGET_FILE:yomitor-cli>"
  DICTBUILD_PROGRAM="$<TARGET_FILE:yomitor-dictbuild>")
add_dependencies(bench_dictd yomitor-cli yomitor-dictbuild)

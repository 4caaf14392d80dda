# The tagger: its time per sentence against tokenizing the same sentence,
# the model's load against reading its bytes, and the model's size against
# the voice edition's program.
add_executable(bench_sense_tagger ${CMAKE_CURRENT_LIST_DIR}/sense_tagger.cpp)
target_link_libraries(bench_sense_tagger PRIVATE yomitor_sense)
target_compile_definitions(bench_sense_tagger PRIVATE
  YOMITOR_TAGGER_MODEL_FILE="${YOMITOR_TAGGER_MODEL}" PROGRAM_FILE="$<TARGET_FILE:yomitor>")
add_dependencies(bench_sense_tagger yomitor)

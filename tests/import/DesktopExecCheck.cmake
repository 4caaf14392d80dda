# The launcher's Exec= program for paths a folder of one's own may have:
# bare when it can be, quoted and escaped by the desktop entry rules when not.
# Run as: cmake -DSOURCE_DIR=... -P DesktopExecCheck.cmake
include(${SOURCE_DIR}/cmake/DesktopExec.cmake)
set(cases
  "/home/reader/Yomitor/voice-edition/yomitor|/home/reader/Yomitor/voice-edition/yomitor"
  "yomitor|yomitor"
  "/opt/My Books/yomitor|\"/opt/My Books/yomitor\""
  "/x/100%/yomitor|/x/100%%/yomitor"
  "/x/a\"b/yomitor|\"/x/a\\\\\"b/yomitor\""
  "/x/$HOME/yomitor|\"/x/\\\\$HOME/yomitor\"")
set(failed 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 path)
  list(GET parts 1 expected)
  yomitor_exec_field("${path}" field)
  if(NOT field STREQUAL expected)
    message(SEND_ERROR "${path}: got [${field}], expected [${expected}]")
    set(failed 1)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "Exec fields differ")
endif()
message(STATUS "every Exec field as the desktop entry rules ask")

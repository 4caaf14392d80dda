# Installation: each edition, ready to run, in a folder of its own under the
# prefix, with its dictionary sources and dictionaries made from the
# installed dictionary packages, the sample documents, and a desktop
# launcher for the voice edition. The folders must stay writable by the
# user, since the program keeps its files beside itself:
#   cmake --install build --prefix ~/Yomitor
foreach(edition voice plain)
  set(folder ${edition}-edition)
  if(edition STREQUAL voice)
    install(TARGETS yomitor RUNTIME DESTINATION ${folder})
  else()
    install(TARGETS yomitor-plain RUNTIME DESTINATION ${folder})
  endif()
  install(TARGETS yomitor-cli RUNTIME DESTINATION ${folder})
  install(FILES data/sample.txt data/sample.html DESTINATION ${folder})
  install(CODE "
    set(dest \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${folder}\")
    message(STATUS \"Preparing the dictionaries in \${dest}\")
    execute_process(COMMAND $<TARGET_FILE:yomitor-dictbuild> --out \${dest} RESULT_VARIABLE built)
    if(NOT built EQUAL 0)
      message(FATAL_ERROR \"yomitor-dictbuild failed: are the dictionary packages installed (scripts/install-deps)?\")
    endif()
    execute_process(COMMAND \${dest}/yomitor-cli rebuild \${dest} RESULT_VARIABLE rebuilt)
    if(NOT rebuilt EQUAL 0)
      message(FATAL_ERROR \"yomitor-cli rebuild failed in \${dest}\")
    endif()
  ")
endforeach()

# Every kind the extension table opens, and the plain texts any other
# extension opens as (Markdown and CSV among them).
set(YOMITOR_MIME_TYPES "text/plain;text/markdown;text/csv;text/html;application/msword;\
application/rtf;text/rtf;application/vnd.ms-excel;\
application/vnd.openxmlformats-officedocument.wordprocessingml.document;\
application/vnd.oasis.opendocument.text;\
application/vnd.openxmlformats-officedocument.spreadsheetml.sheet;\
application/vnd.oasis.opendocument.spreadsheet;application/pdf;application/epub+zip;")
# The same launcher for the build tree's voice edition, which tests read.
set(YOMITOR_FOLDER ${YOMITOR_VOICE_DIR})
set(YOMITOR_EXEC ${YOMITOR_VOICE_DIR}/yomitor)
configure_file(data/yomitor.desktop.in ${CMAKE_BINARY_DIR}/launcher/yomitor.desktop @ONLY)
install(CODE "
  set(YOMITOR_MIME_TYPES \"${YOMITOR_MIME_TYPES}\")
  set(YOMITOR_FOLDER \"\${CMAKE_INSTALL_PREFIX}/voice-edition\")
  set(YOMITOR_EXEC \"\${YOMITOR_FOLDER}/yomitor\")
  configure_file(${CMAKE_SOURCE_DIR}/data/yomitor.desktop.in
                 \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/yomitor.desktop\" @ONLY)
  message(STATUS \"Desktop launcher: \${CMAKE_INSTALL_PREFIX}/share/applications/yomitor.desktop\")
")

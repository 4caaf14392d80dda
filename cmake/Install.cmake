# Installation, in two forms from the same rules:
#
# - A folder of one's own (component "folder"): each edition ready to run in
#   a folder under the prefix, its dictionary sources and dictionaries made
#   from the installed dictionary packages at install time, and a desktop
#   launcher for the voice edition. The folders stay writable by the user,
#   since the program keeps its files beside itself:
#     cmake --install build --prefix ~/Yomitor
# - The Debian package (cmake/Package.cmake, `cpack -G DEB`): the same
#   programs under /opt/yomitor, read-only; the package's post-install step
#   prepares the dictionaries there, and each user's settings and history go
#   to ~/.local/share/yomitor/ (files/ProgramFolder.h).
#
# Component "programs" is common to both.
foreach(edition voice plain)
  set(folder ${edition}-edition)
  if(edition STREQUAL voice)
    install(TARGETS yomitor RUNTIME DESTINATION ${folder} COMPONENT programs)
  else()
    install(TARGETS yomitor-plain RUNTIME DESTINATION ${folder} COMPONENT programs)
  endif()
  install(TARGETS yomitor-cli RUNTIME DESTINATION ${folder} COMPONENT programs)
  install(FILES data/sample.txt data/sample.html DESTINATION ${folder} COMPONENT programs)
  # The tagger's model beside the program, with its attribution and
  # licences (the package puts one copy in its data folder instead).
  install(FILES data/tagger/english-ewt.model DESTINATION ${folder} COMPONENT folder)
  install(FILES data/tagger/README.md data/tagger/LICENSE-CC-BY-SA-4.0.txt
                data/tagger/WORDFREQ-NOTICE.md
          DESTINATION ${folder}/tagger-model COMPONENT folder)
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
  " COMPONENT folder)
endforeach()
install(FILES data/yomitor.svg DESTINATION share/icons/hicolor/scalable/apps COMPONENT folder)
# The package's post-install step runs the source builder itself.
install(TARGETS yomitor-dictbuild RUNTIME DESTINATION lib COMPONENT package EXCLUDE_FROM_ALL)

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
" COMPONENT folder)

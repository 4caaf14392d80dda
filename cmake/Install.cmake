# Installation as a folder of one's own (component "folder", what
# `cmake --install build --prefix ~/Yomitor` does): each edition ready to
# run in a folder under the prefix, with its read-only data, its dictionary
# sources and dictionaries made from the installed dictionary packages at
# install time, and a desktop launcher for the voice edition. The folders
# stay writable by the user, since the program then keeps its files beside
# itself. The Debian package is made by other rules (cmake/Package.cmake).
# The sample documents, beside each edition here and in /usr/share/yomitor
# in the package (linked into each user's folder from there).
yomitor_install_data_file(data/sample.txt data/sample.html)
# The tagger's model likewise; its attribution and licences beside it here,
# with the package's documentation there (cmake/Package.cmake).
yomitor_install_data_file(data/tagger/english-ewt.model)
set(YOMITOR_TAGGER_ATTRIBUTION data/tagger/README.md data/tagger/LICENSE-CC-BY-SA-4.0.txt
                               data/tagger/WORDFREQ-NOTICE.md)
foreach(folder voice-edition plain-edition)
  install(FILES ${YOMITOR_TAGGER_ATTRIBUTION} DESTINATION ${folder}/tagger-model COMPONENT folder)
endforeach()
# The word tables (the band and IPA beside the entries) likewise, each
# with its attribution and licence.
yomitor_install_data_file(data/wordfreq/word-frequency.tsv data/cmudict/cmudict-pronunciations.tsv)
set(YOMITOR_WORDFREQ_ATTRIBUTION data/wordfreq/README.md data/wordfreq/NOTICE.md
                                 data/wordfreq/LICENSE-CC-BY-SA-4.0.txt)
set(YOMITOR_CMUDICT_ATTRIBUTION data/cmudict/README.md)
foreach(folder voice-edition plain-edition)
  install(FILES ${YOMITOR_WORDFREQ_ATTRIBUTION} DESTINATION ${folder}/word-frequency COMPONENT folder)
  install(FILES ${YOMITOR_CMUDICT_ATTRIBUTION} DESTINATION ${folder}/pronunciations COMPONENT folder)
endforeach()
foreach(edition voice plain)
  set(folder ${edition}-edition)
  if(edition STREQUAL voice)
    install(TARGETS yomitor RUNTIME DESTINATION ${folder} COMPONENT folder)
  else()
    install(TARGETS yomitor-plain RUNTIME DESTINATION ${folder} COMPONENT folder)
  endif()
  install(TARGETS yomitor-cli RUNTIME DESTINATION ${folder} COMPONENT folder)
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

# The kinds the launcher offers Yomitor for: plain text and the office
# documents a reader opens to read. Not PDF, web pages, CSV, Markdown or
# EPUB, although the program opens them: in generic mode (a plain window
# manager) xdg-open takes the first launcher that lists a kind as its
# default when nothing else says otherwise, and InitialPreference is read
# only there and by KDE, so listing them would make Yomitor the machine's
# PDF viewer or web browser. Those still open from the dialog, a drop or
# "yomitor FILE".
set(YOMITOR_MIME_TYPES "text/plain;application/msword;application/rtf;text/rtf;\
application/vnd.openxmlformats-officedocument.wordprocessingml.document;\
application/vnd.oasis.opendocument.text;application/vnd.ms-excel;\
application/vnd.openxmlformats-officedocument.spreadsheetml.sheet;\
application/vnd.oasis.opendocument.spreadsheet;")

include(cmake/DesktopExec.cmake)
# The same launcher for the build tree's voice edition, which tests read.
yomitor_exec_field(${YOMITOR_VOICE_DIR}/yomitor YOMITOR_EXEC)
configure_file(data/yomitor.desktop.in ${CMAKE_BINARY_DIR}/launcher/yomitor.desktop @ONLY)
install(CODE "
  include(${CMAKE_SOURCE_DIR}/cmake/DesktopExec.cmake)
  set(YOMITOR_MIME_TYPES \"${YOMITOR_MIME_TYPES}\")
  yomitor_exec_field(\"\${CMAKE_INSTALL_PREFIX}/voice-edition/yomitor\" YOMITOR_EXEC)
  configure_file(${CMAKE_SOURCE_DIR}/data/yomitor.desktop.in
                 \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/yomitor.desktop\" @ONLY)
  message(STATUS \"Desktop launcher: \${CMAKE_INSTALL_PREFIX}/share/applications/yomitor.desktop\")
" COMPONENT folder)

# The installed package's folders, in one place: the programs look for
# themselves there (files/ProgramFolder.cpp) and the package puts its files
# there (cmake/Package.cmake). Folders below the prefix are also given
# relative to it, as the package's install rules name them.
set(YOMITOR_PACKAGE_PREFIX /usr)
set(YOMITOR_PACKAGE_BIN_SUBDIR bin)
set(YOMITOR_PACKAGE_LIB_SUBDIR lib/yomitor)
set(YOMITOR_PACKAGE_DATA_SUBDIR share/yomitor)
set(YOMITOR_PACKAGE_BIN_DIR ${YOMITOR_PACKAGE_PREFIX}/${YOMITOR_PACKAGE_BIN_SUBDIR})
set(YOMITOR_PACKAGE_LIB_DIR ${YOMITOR_PACKAGE_PREFIX}/${YOMITOR_PACKAGE_LIB_SUBDIR})
set(YOMITOR_PACKAGE_DATA_DIR ${YOMITOR_PACKAGE_PREFIX}/${YOMITOR_PACKAGE_DATA_SUBDIR})
set(YOMITOR_PACKAGE_STATE_DIR /var/lib/yomitor)

# yomitor_install_data_file(FILE...): read-only data the programs find
# through files::DataFile (a model, a table, the samples): beside each
# edition in a folder of one's own, in /usr/share/yomitor in the package.
# (In a build folder it is the rule that made it that puts it beside each
# edition.)
function(yomitor_install_data_file)
  foreach(folder voice-edition plain-edition)
    install(FILES ${ARGN} DESTINATION ${folder} COMPONENT folder)
  endforeach()
  install(FILES ${ARGN} DESTINATION ${YOMITOR_PACKAGE_DATA_SUBDIR} COMPONENT package
          EXCLUDE_FROM_ALL)
endfunction()

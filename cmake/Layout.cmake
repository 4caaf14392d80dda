# The installed package's folders, in one place: the programs look for
# themselves there (files/ProgramFolder.cpp) and the package puts its files
# there (cmake/Package.cmake).
set(YOMITOR_PACKAGE_PREFIX /usr)
set(YOMITOR_PACKAGE_BIN_DIR ${YOMITOR_PACKAGE_PREFIX}/bin)
set(YOMITOR_PACKAGE_LIB_DIR ${YOMITOR_PACKAGE_PREFIX}/lib/yomitor)
set(YOMITOR_PACKAGE_DATA_DIR ${YOMITOR_PACKAGE_PREFIX}/share/yomitor)
set(YOMITOR_PACKAGE_STATE_DIR /var/lib/yomitor)

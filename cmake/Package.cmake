# The Debian package: `cpack -G DEB` in a build folder makes
# yomitor_VERSION_ARCH.deb with both editions under /opt/yomitor, the
# launcher in /usr/share/applications, an icon, and commands in /usr/bin.
# Its post-install step (packaging/postinst) makes the dictionaries from the
# dictionary packages it depends on; shared-library dependencies are read
# off the programs by dpkg-shlibdeps.
set(YOMITOR_PACKAGE_PREFIX /opt/yomitor)

# The launcher, pointing into /opt, and links in /usr/bin. A link resolves to
# its target's folder, which is what the programs take as theirs.
set(YOMITOR_FOLDER ${YOMITOR_PACKAGE_PREFIX}/voice-edition)
set(YOMITOR_EXEC ${YOMITOR_FOLDER}/yomitor)
configure_file(data/yomitor.desktop.in ${CMAKE_BINARY_DIR}/package/yomitor.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/yomitor.desktop DESTINATION /usr/share/applications COMPONENT package EXCLUDE_FROM_ALL)
install(FILES data/yomitor.svg DESTINATION /usr/share/icons/hicolor/scalable/apps COMPONENT package EXCLUDE_FROM_ALL)
foreach(link yomitor:voice-edition/yomitor yomitor-plain:plain-edition/yomitor-plain
        yomitor-cli:voice-edition/yomitor-cli)
  string(REPLACE ":" ";" parts ${link})
  list(GET parts 0 name)
  list(GET parts 1 target)
  file(CREATE_LINK ${YOMITOR_PACKAGE_PREFIX}/${target} ${CMAKE_BINARY_DIR}/package/${name} SYMBOLIC)
  install(FILES ${CMAKE_BINARY_DIR}/package/${name} DESTINATION /usr/bin COMPONENT package EXCLUDE_FROM_ALL)
endforeach()

# The tagger's model, read-only data both editions share, where the
# program looks when its own folder has none; its attribution and licences
# beside the package's documentation.
install(FILES data/tagger/english-ewt.model DESTINATION /usr/share/yomitor COMPONENT package
        EXCLUDE_FROM_ALL)
install(FILES data/tagger/README.md data/tagger/LICENSE-CC-BY-SA-4.0.txt
              data/tagger/WORDFREQ-NOTICE.md
        DESTINATION /usr/share/doc/yomitor/tagger-model COMPONENT package EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME yomitor)
set(CPACK_PACKAGE_VENDOR "Yomitor")
set(CPACK_PACKAGE_CONTACT "Yomitor developers <yomitor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "English reading aid for Japanese readers, with popup dictionaries")
set(CPACK_PACKAGE_DESCRIPTION
    "Open a document (plain text, Word, RTF, Excel, HTML, Office Open XML and OpenDocument, PDF, EPUB), read it, and click an English word to see its English-Japanese or English-English entries in a small popup. Both editions: yomitor (reads aloud) and yomitor-plain.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${YOMITOR_PACKAGE_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Run-time helpers and data the libraries do not name: libzip (loaded when an
# EPUB is first opened), conversion, fonts, speech data, and the
# dictionaries the post-install step builds from.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libzip4, libreoffice-writer-nogui | libreoffice-writer, libreoffice-calc-nogui | libreoffice-calc, poppler-utils, espeak-ng-data, fonts-noto-cjk | fonts-ipafont-gothic, dict-freedict-eng-jpn, edict, dict-wn, wordnet-base")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/postinst ${CMAKE_SOURCE_DIR}/packaging/prerm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# One package of the programs and the package's own files; the
# folder-of-one's-own steps (dictionaries made at install time) stay out.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL programs package)
include(CPack)

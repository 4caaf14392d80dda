# The Debian package: `cpack -G DEB` in a build folder makes
# yomitor_VERSION-RELEASE_ARCH.deb from the component "package" alone, laid
# out as Debian expects (cmake/Layout.cmake): the programs in /usr/bin,
# the post-install step's builder in /usr/lib/yomitor, read-only data in
# /usr/share/yomitor, the launcher, icon, manual pages, copyright and
# changelog where Debian looks for them. Its post-install step
# (packaging/postinst) makes the dictionaries both editions share in
# /var/lib/yomitor from the dictionary packages it depends on; its
# post-removal step takes them away again. Shared-library dependencies are
# read off the programs by dpkg-shlibdeps.
set(package_build ${CMAKE_BINARY_DIR}/package)

install(TARGETS yomitor yomitor-plain yomitor-cli RUNTIME DESTINATION ${YOMITOR_PACKAGE_BIN_SUBDIR}
        COMPONENT package EXCLUDE_FROM_ALL)
install(TARGETS yomitor-dictbuild RUNTIME DESTINATION ${YOMITOR_PACKAGE_LIB_SUBDIR}
        COMPONENT package EXCLUDE_FROM_ALL)
# Stripped as Debian's own tools strip: debugging symbols, and the .comment
# and .note sections no program needs.
install(CODE "
  foreach(program ${YOMITOR_PACKAGE_BIN_SUBDIR}/yomitor ${YOMITOR_PACKAGE_BIN_SUBDIR}/yomitor-plain
          ${YOMITOR_PACKAGE_BIN_SUBDIR}/yomitor-cli ${YOMITOR_PACKAGE_LIB_SUBDIR}/yomitor-dictbuild)
    execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\"
                    RESULT_VARIABLE stripped)
    if(NOT stripped EQUAL 0)
      message(FATAL_ERROR \"strip failed on \${program}\")
    endif()
  endforeach()
" COMPONENT package EXCLUDE_FROM_ALL)

# The launcher runs the program from the path.
yomitor_exec_field(yomitor YOMITOR_EXEC)
configure_file(data/yomitor.desktop.in ${package_build}/yomitor.desktop @ONLY)
install(FILES ${package_build}/yomitor.desktop DESTINATION share/applications
        COMPONENT package EXCLUDE_FROM_ALL)
install(FILES data/yomitor.svg DESTINATION share/icons/hicolor/scalable/apps
        COMPONENT package EXCLUDE_FROM_ALL)
install(FILES data/yomitor.png DESTINATION share/icons/hicolor/128x128/apps
        COMPONENT package EXCLUDE_FROM_ALL)

# Licence, changelog and manual pages, compressed as Debian wants them (gzip
# -9n: no name or time inside, so the same sources give the same bytes).
install(FILES packaging/copyright DESTINATION share/doc/yomitor COMPONENT package EXCLUDE_FROM_ALL)
# lintian's findings that are right for this package, each with its reason.
install(FILES packaging/lintian-overrides DESTINATION share/lintian/overrides RENAME yomitor
        COMPONENT package EXCLUDE_FROM_ALL)
install(CODE "
  set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  foreach(pair packaging/changelog:share/doc/yomitor/changelog.Debian.gz
          packaging/man/yomitor.1:share/man/man1/yomitor.1.gz
          packaging/man/yomitor-cli.1:share/man/man1/yomitor-cli.1.gz)
    string(REPLACE \":\" \";\" pair \${pair})
    list(GET pair 0 source)
    list(GET pair 1 target)
    get_filename_component(folder \"\${root}/\${target}\" DIRECTORY)
    file(MAKE_DIRECTORY \"\${folder}\")
    execute_process(COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/\${source}
                    OUTPUT_FILE \"\${root}/\${target}\" RESULT_VARIABLE zipped)
    if(NOT zipped EQUAL 0)
      message(FATAL_ERROR \"gzip failed on \${source}\")
    endif()
  endforeach()
  # yomitor-plain is described in yomitor's page.
  file(CREATE_LINK yomitor.1.gz \"\${root}/share/man/man1/yomitor-plain.1.gz\" SYMBOLIC)
" COMPONENT package EXCLUDE_FROM_ALL)

# The tagger model's attribution and licences (the model itself is a data
# file, cmake/Install.cmake).
install(FILES ${YOMITOR_TAGGER_ATTRIBUTION} DESTINATION share/doc/yomitor/tagger-model
        COMPONENT package EXCLUDE_FROM_ALL)
# The word tables' likewise.
install(FILES ${YOMITOR_WORDFREQ_ATTRIBUTION} DESTINATION share/doc/yomitor/word-frequency
        COMPONENT package EXCLUDE_FROM_ALL)
install(FILES ${YOMITOR_CMUDICT_ATTRIBUTION} DESTINATION share/doc/yomitor/pronunciations
        COMPONENT package EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME yomitor)
set(CPACK_PACKAGE_VENDOR "Yomitor")
set(CPACK_PACKAGE_CONTACT "Yomitor developers <yomitor-devel@yomitor.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "English reading aid for Japanese readers, with popup dictionaries")
# The long description, under the summary: lines of at most 80 characters
# (CPack indents them and makes the empty line a paragraph break).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Open a document (plain text, Word, RTF, Excel, HTML, Office Open XML and
OpenDocument, PDF, EPUB), read it, and click an English word to see its
English-Japanese or English-English entries in a small popup that stays on
top. Inflected forms are carried back to their headwords, idioms can be
listed, and the search history can be exported as flash cards for Anki.

Both editions are included: yomitor reads the text aloud through espeak-ng,
yomitor-plain does not. yomitor-cli looks words up from the shell. The
dictionaries are made at installation from FreeDict, EDICT and WordNet.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${YOMITOR_PACKAGE_PREFIX})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES OFF)  # stripped above, with the sections Debian leaves out
# Run-time helpers and data the libraries do not name: libzip (loaded when an
# EPUB is first opened), conversion, fonts, speech data, and the
# dictionaries the post-install step builds from.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libzip4, libreoffice-writer-nogui | libreoffice-writer, libreoffice-calc-nogui | libreoffice-calc, poppler-utils, espeak-ng-data, fonts-noto-cjk | fonts-ipafont-gothic, dict-freedict-eng-jpn, edict, enamdict, dict-wn, wordnet-base")
# The espeak-ng program says a word that neither word table holds in IPA
# (both editions); without it such a word shows its band alone.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "espeak-ng")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/postinst ${CMAKE_SOURCE_DIR}/packaging/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# One package of the component "package"; the folder-of-one's-own rules
# (dictionaries made at install time beside each edition) stay out.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL package)
include(CPack)
